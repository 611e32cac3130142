#include "tests/support/folder_syncs/folder_syncs.h"

#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include <dlfcn.h>
#include <sys/stat.h>

namespace test {
namespace {

struct Seen {
    std::mutex lock;
    bool recording = false;
    std::set<std::pair<std::string, std::string>> names;  ///< folder, name
};

Seen& seen()
{
    static Seen instance;
    return instance;
}

std::string realFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::weakly_canonical(folder, error).string();
}

void noteFolder(int descriptor)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISDIR(status.st_mode))
        return;
    std::error_code error;
    const auto folder = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
    if (error)
        return;
    Seen& record = seen();
    const std::lock_guard hold(record.lock);
    if (!record.recording)
        return;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        record.names.emplace(realFolder(folder), entry.path().filename().string());
}

}  // namespace

FolderSyncs::FolderSyncs()
{
    const std::lock_guard hold(seen().lock);
    seen().recording = true;
    seen().names.clear();
}

FolderSyncs::~FolderSyncs()
{
    const std::lock_guard hold(seen().lock);
    seen().recording = false;
}

bool FolderSyncs::saw(const std::filesystem::path& folder, std::string_view name) const
{
    const std::lock_guard hold(seen().lock);
    return seen().names.contains(std::pair(realFolder(folder), std::string(name)));
}

}  // namespace test

// The executable's own fsync comes before the system library's, for every library of the process; it passes the call
// on and then looks at what was synced.
extern "C" int fsync(int descriptor)
{
    static const auto call = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    const int result = call(descriptor);
    if (result == 0)
        test::noteFolder(descriptor);
    return result;
}
