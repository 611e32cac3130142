#include "tools/enlist/user_folder.h"

#include "platform/os/encoding.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/path_resolver.h"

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
    // Messages show the names as typed; the disk is reached through their stored form.
    const auto tell = [&say](std::string_view pattern, const auto&... values) {
        say(formatText(platform::toUtf8(pattern), values...));
    };
    const auto usersPath = [](std::string_view user) { return formatText("data\\users\\%s", user); };
    const auto stored = [](std::string_view user) { return platform::storedPath(std::string(user)); };
    const std::string templatePath = usersPath(stored(templateUser));
    const std::string newPath = usersPath(stored(newUser));
    const std::string root(folder);
    if (!platform::isFolder(root + templatePath)) {
        tell("\nПользователь '%s' не существует\n\n"_dos, templateUser);
        return Outcome::Failed;
    }
    if (platform::exists(root + newPath)) {
        tell("\nПользователь '%s' уже существует\n\n"_dos, newUser);
        return Outcome::Failed;
    }
    constexpr std::string_view kCannotOpen = "\nНевозможно открыть файл %s\n\n"_dos;
    const auto shownFile = [&](std::string_view user, std::string_view file) {
        return formatText("%s\\%s", usersPath(user), file);
    };
    // Without its folder no file of the user can be written: the first one says so, and none is tried.
    if (!platform::createFolder(root + newPath)) {
        tell(kCannotOpen, shownFile(newUser, kRequiredFiles[0]));
        return Outcome::Failed;
    }

    const auto copy = [&](std::string_view file) {
        const Copy result =
            copyFile(formatText("%s%s\\%s", root, templatePath, file), formatText("%s%s\\%s", root, newPath, file));
        return std::pair{result, result == Copy::NoSource ? shownFile(templateUser, file) : shownFile(newUser, file)};
    };

    bool complete = true;
    for (const std::string_view file : kRequiredFiles) {
        if (const auto [result, path] = copy(file); result != Copy::Done) {
            tell(kCannotOpen, path);
            complete = false;
            break;
        }
    }
    // A template may lack any of these; one that is there but cannot be copied still leaves the user incomplete.
    for (const std::string_view file : kOptionalFiles) {
        if (const auto [result, path] = copy(file); result == Copy::NoTarget) {
            tell(kCannotOpen, path);
            complete = false;
        }
    }
    if (!complete)
        return Outcome::Failed;

    tell("\nСоздан новый пользователь '%s' по шаблону '%s'\n\n"_dos, newUser, templateUser);
    return Outcome::Created;
}

}  // namespace enlist
