#include "comm/linkdesk/queues/received_archives.h"

#include "account/queue_row.h"
#include "account/user.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/tables/table.h"
#include "platform/os/atomic_file.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/zip/zip_archive.h"

#include <algorithm>

namespace linkdesk {
namespace {

using account::QueueRow;
using account::QueueStatus;

// The auxiliary queue gives STAT meanings of its own.
constexpr QueueStatus kCompanionWaiting{1}, kArchiveWaiting{2}, kFailed{3}, kDone{4};

/// All of the files or none.
bool unpack(std::string_view name)
{
    const auto path = platform::joinPlainName(account::getRecievePath(), name);
    const auto archive = path ? platform::ZipArchive::open(*path) : nullptr;
    if (!archive)
        return false;

    std::vector<std::string> written;
    for (const auto entry : archive->regularEntries()) {
        const auto file = core::makeCountedFile(account::getRecievePath(), [&](const std::string& target) {
            auto draft = platform::AtomicFile::create(target);
            return draft && archive->extract(entry, *draft) && draft->commitNew();
        });
        if (!file) {
            std::ranges::for_each(written, platform::removeFile);
            return false;
        }
        written.push_back(*file);
    }
    return true;
}

void removeReceivedFile(std::string_view name)
{
    if (const auto path = platform::joinPlainName(account::getRecievePath(), name))
        platform::removeFile(*path);
}

bool goToCompanion(const QueueRow& row, const std::string& pairingKey)
{
    core::DTable& table = row.table();
    bool found = !pairingKey.empty() && table.getFirst();
    while (found && (row.status() != kCompanionWaiting || row.dest() != pairingKey))
        found = table.getNext();
    return found;
}

bool settle(const QueueRow& row, bool succeeded)
{
    row.setStatus(succeeded ? kDone : kFailed);
    return row.table().updateRecord();
}

}  // namespace

void unpackReceivedArchives(core::DTable& auxiliary, const Decoder& decode)
{
    const QueueRow row(auxiliary);
    for (bool found = auxiliary.getFirst(); found; found = auxiliary.getNext()) {
        if (row.status() != kArchiveWaiting)
            continue;

        const core::Position archive = auxiliary.getPos();
        if (goToCompanion(row, row.dest())) {
            const core::Position companion = auxiliary.getPos();
            const std::optional<std::string> plainCompanion = decode(row.source());
            const bool isVouchedFor = plainCompanion.has_value();

            // The companion is used up last: without it, an archive whose unpacking was cut short would wait for ever.
            if (auxiliary.goToPos(archive) && settle(row, isVouchedFor && unpack(row.source())) &&
                auxiliary.goToPos(companion))
                settle(row, isVouchedFor);

            // It only vouched for the archive, and no row names it.
            if (plainCompanion)
                removeReceivedFile(*plainCompanion);
        }
        if (!auxiliary.goToPos(archive))
            return;
    }
}

}  // namespace linkdesk
