#include "modules/tunedesk/update/update_runner.h"

#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/script/script_engine.h"
#include "modules/tunedesk/update/record_changes.h"
#include "modules/tunedesk/update/upgrade_script.h"
#include "platform/os/file.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/files.h"
#include "view/messages.h"

#include <algorithm>

namespace tunedesk {
namespace {

constexpr std::string_view kSettingsFile = "zbr.ini";

bool fail(std::string_view message)
{
    wxf::wxfErrorMessage(message);
    return false;
}

/// A folder as macros give it: absolute, and without the last separator.
std::string macroValue(std::string_view folder)
{
    std::string path = platform::absolutePath(folder);
    if (path.size() > 1 && platform::isSeparator(path.back()))
        path.pop_back();
    return path;
}

std::string dataFolder()
{
    return macroValue(account::remakePath("DATA"));
}

std::vector<std::string> userFolders()
{
    const std::string users = dataFolder() + "\\USERS\\";
    std::vector<std::string> folders;
    for (const platform::FileInfo& entry : platform::listFolder(users)) {
        if (entry.isFolder)
            folders.push_back(users + entry.name);
    }
    return folders;
}

bool isOwnFolder(std::string_view folder)
{
    return platform::isSameFile(folder, account::getUserPath());
}

bool isUserFolder(std::string_view folder)
{
    return std::ranges::any_of(userFolders(), [&](const auto& user) { return platform::isSameFile(folder, user); });
}

/// Only a program that cannot be loaded fails: the script is deleted after its run, so ending it here would lose the
/// rest of the update for good. A fault at run time is shown, and the script goes on.
bool runProgram(std::string_view path)
{
    const core::ProgramHandle program = core::_loadProgram(path);
    if (!program)
        return fail(formatText("Ошибка загрузки программы '%s'"_dos, path));
    if (!core::_runProgram(program.get(), {}))
        wxf::wxfErrorMessage(core::_getRunError(program.get()));
    return true;
}

/// The commands of one script, and the block that it is in.
class ScriptRun {
public:
    bool run(const std::vector<UpdateCommand>& commands)
    {
        while (next_ < commands.size()) {
            if (!execute(withPaths(commands[next_++])))
                return false;
        }
        return true;
    }

private:
    bool execute(const UpdateCommand& command)
    {
        switch (command.action) {
        case Action::BeginUsers:
            return beginUsers();
        case Action::EndUsers:
            endUsers();
            return true;
        case Action::RunProgram:
            return runProgram(command.object);
        case Action::Copy:
            return wxf::copyFile(command.operand, command.object, wxf::Refusal::Show);
        case Action::Delete:
            platform::removeFile(command.object);
            return true;
        case Action::MergeSections:
        case Action::SubtractSections:
        case Action::EmptySections:
            return changeSections(command, targetOf(command.object));
        case Action::MergeTable:
        case Action::SubtractTable:
            return changeTable(command);
        }
        return false;
    }

    bool beginUsers()
    {
        if (depth_++ != 0)
            return true;
        blockStart_ = next_;
        usersLeft_ = userFolders();
        return !usersLeft_.empty() || fail("Ошибка сканирования каталога пользователей"_dos);
    }

    void endUsers()
    {
        if (depth_-- != 1)
            return;
        usersLeft_.erase(usersLeft_.begin());
        if (!usersLeft_.empty()) {
            next_ = blockStart_;
            depth_ = 1;
        }
    }

    [[nodiscard]] std::string userFolder() const
    {
        return usersLeft_.empty() ? macroValue(account::getUserPath()) : usersLeft_.front();
    }

    [[nodiscard]] UpdateCommand withPaths(UpdateCommand command) const
    {
        for (std::string* word : {&command.object, &command.operand})
            *word = account::remakePath(expandMacros(*word, dataFolder(), userFolder()));
        return command;
    }

    /// A zbr.ini in a user's folder is that user's. Anywhere else the name means the current user's settings, unless
    /// the block is at another user.
    [[nodiscard]] Target targetOf(std::string_view path) const
    {
        if (platform::foldedName(core::getFileName(path)) != kSettingsFile)
            return Target::File;
        const std::string folder = core::getFilePath(path);
        return isOwnFolder(isUserFolder(folder) ? folder : userFolder()) ? Target::OpenSettings : Target::File;
    }

    std::size_t next_ = 0;
    std::size_t blockStart_ = 0;
    int depth_ = 0;
    std::vector<std::string> usersLeft_;  // The block is at the first.
};

/// What fails is shown, and ends only this script.
void runUpdateScript(std::string_view text, const ScriptStarted& started)
{
    const UpgradeScript script = parseUpgradeScript(text);
    if (script.title)
        started(*script.title);
    if (ScriptRun().run(script.commands) && script.error)
        fail(formatText("Ошибка в строке %d, позиция %d"_dos, script.error->line, script.error->column));
}

/// A script may have deleted itself. One that stays would run again at every start.
bool discard(std::string_view path)
{
    return platform::removeFile(path) || !platform::exists(path) || fail(formatText("Ошибка удаления %s"_dos, path));
}

// A script runs once, whatever stops it:
// 1. it is read, and renamed to NAME.upg.started (synced);   a stop before this runs it whole at the next start
// 2. its commands run;                                        a stop here leaves the effects of the commands so far
// 3. the started file is deleted.                             a stop here: the next start deletes it
// The next start tells of a started file, deletes it and runs none of it again.
constexpr std::string_view kStarted = ".started";
constexpr char kRunnerLock[] = "upg.lck";

/// Whether there was one.
bool settleStarted(const std::string& folder)
{
    bool found = false;
    for (const platform::FileInfo& file : platform::listFolder(folder, "*.upg" + std::string(kStarted))) {
        const std::string path = folder + file.name;
        if (!platform::isFile(path))
            continue;
        const std::string script = path.substr(0, path.size() - kStarted.size());
        fail(formatText("Скрипт обновления %s был прерван и повторно не выполняется"_dos, script));
        discard(path);
        found = true;
    }
    return found;
}

bool hasScripts(const std::string& folder)
{
    return !platform::listFolder(folder, "*.upg").empty() ||
           !platform::listFolder(folder, "*.upg" + std::string(kStarted)).empty();
}

}  // namespace

UpdateResult runUpdates(const ScriptStarted& started)
{
    const std::string folder = account::remakePath("DATA\\");
    // DATA is every user's, and the settings lock only one user's: a byte lock on a file of DATA, which ends with the
    // process that holds it, keeps two runners apart, so that a started script is an interrupted one only when no
    // runner holds the lock.
    const std::string lockPath = folder + kRunnerLock;
    auto runner =
        platform::File::open(lockPath, {.access = platform::Access::ReadWrite, .create = platform::Create::IfMissing});
    if (!runner) {
        // A data folder that cannot be written to, as on a read-only share, has nothing to run unless a script waits.
        if (!hasScripts(folder))
            return UpdateResult::NoScripts;
        fail(formatText("Невозможно создать файл '%s'"_dos, lockPath));
        return UpdateResult::Failed;
    }
    if (!runner->tryLock(0, 1))
        return UpdateResult::RunningElsewhere;
    // A script cut short was found and opened: it counts among those found, as one that failed would.
    bool found = settleStarted(folder);
    for (const platform::FileInfo& file : platform::listFolder(folder, "*.upg")) {
        const std::string path = folder + file.name;
        if (!platform::isFile(path))
            continue;
        const auto text = platform::readFile(path);
        if (!text) {
            fail(formatText("Невозможно прочитать файл %s"_dos, path));
            return UpdateResult::Failed;
        }
        const std::string startedPath = path + std::string(kStarted);
        if (!platform::renameFile(path, startedPath)) {
            fail(formatText("Ошибка переименования %s"_dos, path));
            return UpdateResult::Failed;
        }
        found = true;
        runUpdateScript(*text, started);
        // After a power cut a started file that came back would tell of a stop that was none.
        if (discard(startedPath) && !platform::syncFolder(folder))
            fail(formatText("Ошибка удаления %s"_dos, startedPath));
    }
    return found ? UpdateResult::Done : UpdateResult::NoScripts;
}

}  // namespace tunedesk
