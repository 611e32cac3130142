#include "platform/os/library.h"

#include "platform/os/encoding.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"

#include <cerrno>
#include <system_error>

#include <dlfcn.h>
#include <link.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

/// The lower-case name without folder and extension.
std::string moduleName(std::string_view name)
{
    const std::string file = foldedName(name.substr(name.find_last_of(kSeparators) + 1));
    for (const std::string_view extension : {".dll", ".zbl", ".exe", ".so"}) {
        if (file.ends_with(extension))
            return file.substr(0, file.size() - extension.size());
    }
    return file;
}

bool isMainProgram(const std::string& module)
{
    return module == "@main" || module == "frontdesk" || module == moduleName(programPath());
}

fs::path withoutLinks(const fs::path& path)
{
    std::error_code ignored;
    return fs::canonical(path, ignored);
}

}  // namespace

std::string programFolder()
{
    // This library's folder and not the executable's: tests and benchmarks live one level below.
    static const std::string folder = [] {
        Dl_info self{};
        dladdr(reinterpret_cast<void*>(&withoutLinks), &self);
        return storedPath(withoutLinks(self.dli_fname).remove_filename());
    }();
    return folder;
}

std::string programPath()
{
    static const std::string path = storedPath(withoutLinks("/proc/self/exe"));
    return path;
}

std::optional<Library> Library::load(std::string_view name, LoadError* error)
{
    const std::string module = moduleName(name);
    if (isMainProgram(module))
        return Library(dlopen(nullptr, RTLD_NOW));

    const std::string path = programFolder() + module + ".so";
    if (void* handle = dlopen(resolvePath(path).c_str(), RTLD_NOW | RTLD_LOCAL))
        return Library(handle);

    const std::string reason = dosFromUtf8(dlerror());
    if (error) {
        *error = isFile(path) ? LoadError{ENOEXEC, reason}
                              : LoadError{ENOENT, dosFromUtf8(std::generic_category().message(ENOENT))};
    }
    return std::nullopt;
}

void* Library::symbol(std::string_view name) const
{
    void* address = dlsym(handle_, std::string(name).c_str());
    if (!address)
        return nullptr;

    Dl_info info{};
    void* owner = nullptr;
    void* self = nullptr;
    const bool known =
        dladdr1(address, &info, &owner, RTLD_DL_LINKMAP) != 0 && dlinfo(handle_, RTLD_DI_LINKMAP, &self) == 0;
    return known && owner == self ? address : nullptr;
}

}  // namespace platform
