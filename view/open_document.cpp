#include "view/open_document.h"

#include "account/query_table.h"
#include "account/queued_document.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/unique_name.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

namespace wxf {
namespace {

/// A list leaves the table on the row that the user opened. Anyone else's document is looked up.
bool goToRowOf(account::QueryTable& queue, const std::string& fileName)
{
    const auto isIt = [&](const std::string& name) {
        return platform::foldedName(name) == platform::foldedName(fileName);
    };
    const core::Position current = queue.DBFTable::getPos();
    if (current != core::kNoPosition && (isIt(queue.row().source()) || isIt(queue.row().dest())))
        return true;
    if (queue.findSource(fileName))
        return true;
    if (current != core::kNoPosition)
        queue.DBFTable::goToPos(current);
    return false;
}

/// The comment of the row that names the file as its document.
std::optional<std::string> commentOfSourceRow(account::QueueBase base, const std::string& fileName)
{
    account::QueryTable* queue = base == account::QueueBase::None ? nullptr : account::openBase(base);
    if (!queue || !goToRowOf(*queue, fileName) ||
        platform::foldedName(queue->row().source()) != platform::foldedName(fileName))
        return std::nullopt;
    return queue->row().comment();
}

}  // namespace

OpenDocument::OpenDocument(int type, std::string_view folder, std::string_view fileName)
    : type_(type), folder_(core::checkPath(folder)), task_(fileName.empty() ? "" : folder_ + std::string(fileName))
{}

OpenDocument::~OpenDocument()
{
    task_.setModified(false);
}

bool OpenDocument::read()
{
    task_.clear();
    if (isNew())
        return true;
    queuedAtRead_ = commentOfSourceRow(account::getCurQuery(), core::getFileName(task_.fileName())).has_value();
    return task_.open();
}

bool OpenDocument::write()
{
    if (!isNew())
        return task_.writeFile(task_.fileName());

    // With the share mode off nothing keeps another program from drawing the same name.
    const auto text = task_.toText();
    const auto path = core::makeCountedFile(
        folder_, [&](const std::string& target) { return text && platform::writeNewFile(target, *text); });
    if (path)
        task_.setFileName(*path);
    return path.has_value();
}

std::optional<std::string> OpenDocument::commentOfRow(account::QueueBase base)
{
    if (auto comment = commentOfSourceRow(base, core::getFileName(task_.fileName())))
        return comment;
    return queuedAtRead_ ? std::optional<std::string>("") : std::nullopt;
}

bool OpenDocument::save(const std::optional<std::string>& rowComment)
{
    if (!store(rowComment))
        return false;
    savedText_ = task_.toText();
    return true;
}

bool OpenDocument::store(const std::optional<std::string>& rowComment)
{
    // A view that was started from the command line has no queue, and so no row to keep in step with the file. A
    // save that queues nothing still must not write over a text that a row names, beside the copy signed from it.
    const account::QueueBase queue = account::getCurQuery();
    const std::optional<std::string> comment = queue == account::QueueBase::None ? std::nullopt
                                               : rowComment                      ? rowComment
                                               : isNew()                         ? std::nullopt
                                                                                 : commentOfRow(queue);
    if (!comment) {
        if (write())
            return true;
        errMsg(ErrorText::SaveRequest);
        return false;
    }
    // A document that a row names gets a new name with its new text (account/queued_document.h).
    const auto formerFile = queuedAtRead_ ? account::FormerFile::Queued : account::FormerFile::MaybeUnqueued;
    const auto queued = account::queueDocument(isNew() ? std::string() : task_.fileName(), task_, type_, *comment,
                                               {folder_, queue, formerFile});
    if (!queued) {
        errMsg(queued.failure());
        return false;
    }
    task_.setFileName(*queued);
    queuedAtRead_ = true;
    return true;
}

void OpenDocument::writeLateChanges()
{
    if (task_.toText() != savedText_ && store(std::nullopt))
        savedText_ = task_.toText();
}

bool OpenDocument::lockRow()
{
    account::QueryTable* queue = isNew() ? nullptr : account::openBase(account::getCurQuery());
    if (!queue || !goToRowOf(*queue, core::getFileName(task_.fileName())))
        return true;
    return rowLocked_ = queue->lockRecord();
}

void OpenDocument::unlockRow()
{
    if (!std::exchange(rowLocked_, false))
        return;
    if (account::QueryTable* queue = account::openBase(account::getCurQuery()))
        queue->unlockRecord();
}

}  // namespace wxf
