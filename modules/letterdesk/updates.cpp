#include "modules/letterdesk/updates.h"

#include "account/query_table.h"
#include "account/user.h"
#include "contracts/crypto_module.h"
#include "kernel/data/io/paths.h"
#include "modules/letterdesk/container/letter_box.h"
#include "modules/letterdesk/update_journal.h"
#include "platform/os/file.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

#include <algorithm>

namespace letterdesk {
namespace {

/// A file that came in the clear has no coded length, and is its own DEST.
bool wasDecoded(const account::QueueRow& row)
{
    return row.destLength() != 0 && !row.dest().empty() &&
           platform::foldedName(row.dest()) != platform::foldedName(row.source());
}

bool isSignedByBank(core::DTable& queue, const std::string& path, const LetterBox& letter)
{
    if (&queue != account::openBase(account::QueueBase::Incoming) || !letter.header().isFromBank())
        return false;
    const account::QueueRow row(queue);
    return wasDecoded(row) && platform::isSameFile(path, account::getRecievePath() + row.dest()) &&
           letter.bytes().find(contracts::kNotSignedByBankNotice) == std::string::npos;
}

/// '?' is refused because a stored path can spell any byte with it.
bool staysInDataFolder(const std::string& name)
{
    return !platform::isAbsolutePath(name) && name.find("..") == name.npos && name.find_first_of(":?") == name.npos &&
           std::ranges::none_of(name, [](unsigned char character) { return character < ' '; }) &&
           platform::isPlainFileName(core::getFileName(name));
}

bool isScript(const std::string& name)
{
    return platform::isPlainFileName(name) && platform::matchesMask(name, "*.upg");
}

/// Every target is checked before the first is replaced; a later name for the same file wins.
std::optional<std::vector<PlannedUpdate>> planOf(const LetterBox& letter)
{
    std::vector<PlannedUpdate> plan;
    for (const Enclosure& update : letter.header().updates) {
        const auto content = staysInDataFolder(update.name) ? letter.extract(update) : std::nullopt;
        const std::string target = account::remakePath("DATA\\" + update.name);
        // A folder that refuses new files refuses the draft, before anything is replaced.
        if (!content || !platform::isFolder(core::getFilePath(target)) || platform::isFolder(target) ||
            platform::isHeldOpen(target))
            return std::nullopt;
        std::erase_if(plan, [&](const PlannedUpdate& planned) {
            return platform::foldedName(planned.target) == platform::foldedName(target);
        });
        plan.push_back({update.name, target, *content});
    }
    // A script runs at the next start, and finds there whatever else came with it.
    std::stable_partition(plan.begin(), plan.end(),
                          [](const PlannedUpdate& planned) { return !isScript(planned.name); });
    return plan;
}

UpdateResult install(core::DTable& queue, const std::string& path, UpdateJournal& journal)
{
    const auto letter = LetterBox::open(path);
    if (!letter)
        return UpdateResult::Failed;
    if (letter->header().updates.empty())
        return UpdateResult::NothingToInstall;
    if (!isSignedByBank(queue, path, *letter))
        return UpdateResult::Untrusted;
    const auto plan = letter->header().isComplete ? planOf(*letter) : std::nullopt;
    return plan && journal.install(*plan) ? UpdateResult::Installed : UpdateResult::Failed;
}

}  // namespace

UpdateResult installUpdates(core::DTable& queue, const std::string& path, const LetterBox& letter)
{
    // An install that a stop cut short is settled whatever the letter says now.
    if (!platform::exists(UpdateJournal::pathFor(path))) {
        if (letter.header().updates.empty())
            return UpdateResult::NothingToInstall;
        if (!isSignedByBank(queue, path, letter))
            return UpdateResult::Untrusted;
    }

    // The letter is held while its files are placed, and another workstation that shows it meanwhile installs nothing.
    auto file = platform::File::open(path, {.access = platform::Access::ReadWrite});
    if (!file)
        return UpdateResult::Failed;
    if (!file->tryLock(0, 1))
        return UpdateResult::InstallingElsewhere;
    const wxf::WaitMessage wait("Подготовка к обновлению системы ..."_dos);
    UpdateJournal journal(path, *file);
    switch (journal.settle()) {
    case Settled::Installed:
        return UpdateResult::Installed;
    case Settled::Failed:
        return UpdateResult::Failed;
    case Settled::Nothing:
        break;
    }
    return install(queue, path, journal);
}

bool settleUpdates(const std::string& path)
{
    if (!platform::exists(UpdateJournal::pathFor(path)))
        return true;
    auto file = platform::File::open(path, {.access = platform::Access::ReadWrite});
    if (!file || !file->tryLock(0, 1))
        return false;
    UpdateJournal journal(path, *file);
    return journal.settle() != Settled::Failed;
}

std::string complaintAbout(UpdateResult result)
{
    if (result == UpdateResult::Untrusted)
        return "Обновление не установлено: нужно входящее письмо с подписью банка"_dos;
    if (result == UpdateResult::Failed)
        return "Не удалось установить обновление из письма"_dos;
    return {};
}

}  // namespace letterdesk
