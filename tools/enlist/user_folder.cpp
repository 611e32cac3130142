#include "tools/enlist/user_folder.h"

#include "platform/os/encoding.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

namespace enlist {
namespace {

// In the order in which they are copied. Without a required file the user cannot log in or work.
constexpr std::string_view kRequiredFiles[] = {"post.dat", "qtype.dat", "zbr.ini", "rights.dat", "plugin.ini"};
constexpr std::string_view kOptionalFiles[] = {
    "code_ver.dat", "autoproc.ini", "codeplug.ini", "mod_plug.ini", "printer.ini", "xtm.ini",  "arch_in.mnu",
    "arch_out.mnu", "code.mnu",     "import.mnu",   "seans.mnu",    "sended.mnu",  "work.mnu",
};

// What the disks of Linux allow for one name, in bytes of UTF-8.
constexpr std::size_t kLongestName = 255;

enum class Copy { Done, NoSource, NoTarget };

/// Writes the copy whole or not at all, so that a user never starts with half a settings file.
Copy copyFile(const std::string& source, const std::string& target)
{
    const auto bytes = platform::readFile(source);
    if (!bytes)
        return Copy::NoSource;
    return platform::writeNewFile(target, *bytes) ? Copy::Done : Copy::NoTarget;
}

}  // namespace

bool isUserName(std::string_view name)
{
    return platform::isPlainFileName(name) && name.find("..") == name.npos && name.size() <= kLongestName;
}

Outcome addUser(std::string_view newUser, std::string_view templateUser,
                const std::function<void(std::string_view)>& say, std::string_view folder)
{
    const std::string templatePath = formatText("data\\users\\%s", templateUser);
    const std::string newPath = formatText("data\\users\\%s", newUser);
    const std::string root(folder);
    if (!platform::isFolder(root + templatePath)) {
        say(formatText("\nПользователь '%s' не существует\n\n"_dos, templateUser));
        return Outcome::Failed;
    }
    if (platform::exists(root + newPath)) {
        say(formatText("\nПользователь '%s' уже существует\n\n"_dos, newUser));
        return Outcome::Failed;
    }
    // A folder that cannot be made shows as the first file that cannot be written into it.
    static_cast<void>(platform::createFolder(root + newPath));

    const auto copy = [&](std::string_view file) {
        const std::string source = formatText("%s\\%s", templatePath, file);
        const std::string target = formatText("%s\\%s", newPath, file);
        const Copy result = copyFile(root + source, root + target);
        return std::pair{result, result == Copy::NoSource ? source : target};
    };

    bool complete = true;
    for (const std::string_view file : kRequiredFiles) {
        if (const auto [result, path] = copy(file); result != Copy::Done) {
            say(formatText("\nНевозможно открыть файл %s\n\n"_dos, path));
            complete = false;
            break;
        }
    }
    // A template may lack any of these; one that is there but cannot be copied still leaves the user incomplete.
    for (const std::string_view file : kOptionalFiles) {
        if (const auto [result, path] = copy(file); result == Copy::NoTarget) {
            say(formatText("\nНевозможно открыть файл %s\n\n"_dos, path));
            complete = false;
        }
    }
    if (!complete)
        return Outcome::Failed;

    say(formatText("\nСоздан новый пользователь '%s' по шаблону '%s'\n\n"_dos, newUser, templateUser));
    return Outcome::Created;
}

}  // namespace enlist
