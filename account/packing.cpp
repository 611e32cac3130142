#include "account/packing.h"

#include "account/lock_file.h"
#include "account/query_table.h"
#include "account/queue_layouts.h"
#include "account/user.h"
#include "platform/os/file_system.h"

#include <set>
#include <utility>

namespace account {
namespace {

constexpr std::string_view kDraftName = "$$base$$.tmp";

/// A byte of the lock file that is no user slot. All bases are packed through the one draft file.
constexpr std::int64_t kPackingByte = 0;

struct Packing {
    bool automatic = true;
    std::set<QueueBase> marked;
};

Packing& packing()
{
    static Packing instance;
    return instance;
}

bool writeDraft(QueryTable& base)
{
    QueryTable draft(kDraftName, {});
    return draft.isOpened() && draft.wasCreated() && copyRows(base, draft);
}

void pack(QueueBase number)
{
    if (!platform::isFile(getUserPath() + std::string(getQName(number))))
        return;
    QueryTable base(number);
    if (!base.isOpened() || !base.getHandle()->setDeny(platform::Deny::All))
        return;

    const std::string draftPath = getUserPath() + std::string(kDraftName);
    platform::removeFile(draftPath);
    if (!writeDraft(base) || !base.getHandle()->replaceWith(draftPath))
        platform::removeFile(draftPath);
}

}  // namespace

bool packQuery(QueueBase base)
{
    if (base >= QueueBase::Outgoing && base <= QueueBase::IncomingArchive)
        packing().marked.insert(base);
    return true;
}

bool packBase(QueueBase)
{
    return true;
}

void resetPacking(bool autoPack)
{
    packing() = {autoPack, {}};
}

void packMarkedBases()
{
    const std::set<QueueBase> marked = std::exchange(packing().marked, {});
    if (!packing().automatic || marked.empty() || getUserPath().empty())
        return;
    auto guard = platform::File::open(lockFilePath(), {platform::Access::ReadWrite, platform::Create::IfMissing});
    if (!guard || !guard->tryLock(kPackingByte, 1))
        return;
    for (const QueueBase base : marked)
        pack(base);
}

}  // namespace account
