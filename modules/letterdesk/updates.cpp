#include "modules/letterdesk/updates.h"

#include "account/query_table.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/unique_name.h"
#include "modules/letterdesk/container/letter_box.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

#include <algorithm>

namespace letterdesk {
namespace {

/// What every crypto module says in the notice that it appends to a document without the bank's signature.
constexpr std::string_view kUnsignedNotice = "На данном документе отсутствовала подпись банка"_dos;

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
           letter.bytes().find(kUnsignedNotice) == std::string::npos;
}

/// '?' is refused because a stored path can spell any byte with it.
bool staysInDataFolder(const std::string& name)
{
    return !platform::isAbsolutePath(name) && name.find("..") == name.npos && name.find_first_of(":?") == name.npos &&
           std::ranges::none_of(name, [](unsigned char character) { return character < ' '; }) &&
           platform::isPlainFileName(core::getFileName(name));
}

/// New files that wait beside their targets. Those that never took their place are removed.
class Staging {
public:
    Staging() = default;
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    ~Staging()
    {
        for (std::size_t index = placed_; index < files_.size(); ++index)
            platform::removeFile(files_[index].draft);
    }

    bool add(const std::string& target, std::string_view content)
    {
        if (platform::isFolder(target) || platform::isHeldOpen(target))
            return false;
        const std::string draft = core::makeUnicName(core::getFilePath(target));
        if (!platform::writeNewFile(draft, content))
            return false;
        files_.push_back({draft, target});
        return true;
    }

    bool commit()
    {
        while (placed_ < files_.size() && platform::renameFile(files_[placed_].draft, files_[placed_].target))
            ++placed_;
        return placed_ == files_.size();
    }

private:
    struct File {
        std::string draft;
        std::string target;
    };

    std::vector<File> files_;
    std::size_t placed_ = 0;
};

bool install(const LetterBox& letter)
{
    Staging staging;
    for (const Enclosure& update : letter.header().updates) {
        const auto content = staysInDataFolder(update.name) ? letter.extract(update) : std::nullopt;
        if (!content || !staging.add(account::remakePath("DATA\\" + update.name), *content))
            return false;
    }
    return staging.commit();
}

}  // namespace

UpdateResult installUpdates(core::DTable& queue, const std::string& path, const LetterBox& letter)
{
    if (letter.header().updates.empty())
        return UpdateResult::NothingToInstall;
    if (!isSignedByBank(queue, path, letter))
        return UpdateResult::Untrusted;

    const wxf::WaitMessage wait("Подготовка к обновлению системы ..."_dos);
    return letter.header().isComplete && install(letter) && platform::writeFile(path, letter.withUpdatesDone())
               ? UpdateResult::Installed
               : UpdateResult::Failed;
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
