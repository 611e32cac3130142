/*
 * Reads and edits a shared record file through a copy of its bytes in memory. open() and
 * lockFile() fill that copy, and the record walk and the value readers work on it by offset. The
 * three edits go through change(), which opens and locks the file, lets a lambda alter the parsed
 * text, rewrites the file and closes it. The current record is just the offset of its first pair,
 * with -1 for none.
 */
#include "kernel/data/taskfile/simple_util.h"

#include "kernel/data/taskfile/locked_rewrite.h"
#include "kernel/data/taskfile/record_file_text.h"
#include "kernel/data/taskfile/task_lines.h"
#include "platform/os/file_error.h"
#include "platform/os/file_system.h"

#include <algorithm>

namespace core {
namespace {

bool holdsRecord(const RecordFileText& text, int index)
{
    return index >= 0 && index < std::ssize(text.records);
}

}  // namespace

void SimpleUtil::setName(std::string_view fileName)
{
    close();
    fileName_ = fileName;
}

bool SimpleUtil::openFile(std::string_view sectionName)
{
    if (fileName_.empty())
        return false;
    if (isOpen())
        return true;
    if (!device_.open(fileName_, FileMode::Shared)) {
        // Only a file that is not there may be created, and only with a section name to put in it;
        // another error must not lead to a new file.
        if (sectionName.empty() || platform::lastError() != platform::FileError::NotFound)
            return false;
        // If another workstation is quicker, we open the file that it made.
        static_cast<void>(platform::writeNewFile(fileName_, sectionLine(sectionName) + countLine(0)));
        if (!device_.open(fileName_, FileMode::Shared))
            return false;
    }
    return true;
}

bool SimpleUtil::open(std::string_view sectionName)
{
    // An open file is not read again. To see what others have changed since, close it first or
    // call lockFile().
    if (isOpen())
        return true;
    if (!openFile(sectionName))
        return false;
    // Nobody reads the file while a rewrite is under way. Free, the lock is taken, a rewrite that a crash cut short is
    // finished and the file read, and the lock is let go at once. Held by another, it is not waited for: the file is
    // read between two of the holder's rewrites (readBesideRewrite), never during one.
    platform::File& file = *device_.getHandle();
    if (tryLockForRewrite(file)) {
        const bool read = readUnderLock();
        // Let go before the result is looked at, so a failed read does not keep the lock.
        unlockForRewrite(file);
        if (read)
            return true;
    } else if (platform::lastError() == platform::FileError::Busy) {
        if (auto bytes = readBesideRewrite(file, fileName_)) {
            text_.emplace(std::move(*bytes));
            return true;
        }
    }
    // If the device stayed open, the next open() would return true at once without any text.
    close();
    return false;
}

bool SimpleUtil::readUnderLock()
{
    auto& file = *device_.getHandle();
    // A rewrite that was cut short has to be finished first, or the bytes could be a mixture of
    // old and new.
    auto bytes = finishRewrite(file, fileName_) ? file.readAll() : std::nullopt;
    if (!bytes)
        return false;
    // An offset found in the former text need not fit this one, so a record is looked up after
    // lockFile(), not before.
    text_.emplace(std::move(*bytes));
    return true;
}

bool SimpleUtil::close(std::int64_t length)
{
    // False only when a requested cut fails; the file is closed and the state cleared all the
    // same.
    const bool cut = length < 0 || !isOpen() || device_.getHandle()->truncate(length);
    device_.close();
    text_.reset();
    position_ = -1;
    return cut;
}

bool SimpleUtil::lockFile()
{
    if (!isOpen() || !lockForRewrite(*device_.getHandle()))
        return false;
    if (readUnderLock())
        return true;
    // The lock is given back, but the file stays open.
    unlockFile();
    return false;
}

bool SimpleUtil::unlockFile()
{
    return isOpen() && unlockForRewrite(*device_.getHandle());
}

bool SimpleUtil::getFirst()
{
    position_ = -1;
    if (text_)
        text_->reset();
    return getNext();
}

bool SimpleUtil::getNext()
{
    if (!text_)
        return false;
    // Reading pairs moves the text on, so the search starts again from the current record, however
    // much of it was read.
    if (position_ >= 0)
        text_->seek(position_);
    while (const auto line = text_->readLine()) {
        if (isNumber(*line)) {
            // Just behind the number line: after "[A]", "NUM=00000001" and "[00000001]", each with
            // CR LF, that is 5 + 14 + 12 = 31. When no further record follows, the position stays
            // on the last one.
            position_ = text_->tell();
            return true;
        }
    }
    return false;
}

std::optional<std::string> SimpleUtil::getValue(std::string_view name)
{
    for (auto pair = getSValue(false); pair; pair = getSValue(true)) {
        // The file may hold a name cut to 31 characters or written in full, and either matches.
        // The first match wins, whereas getRecord() keeps the last: with "X = 1" and "X = 2" they
        // give 1 and 2.
        if (pair->name == name.substr(0, SimplePair::kMaxNameLength) || pair->name == name)
            return std::move(pair->value);
    }
    return std::nullopt;
}

std::optional<SimplePair> SimpleUtil::getSValue(bool continuing)
{
    if (position_ < 0 || !text_)
        return std::nullopt;
    // Continuing relies on the text standing where the previous call left it, so no other read may
    // come between.
    if (!continuing)
        text_->seek(position_);
    const auto line = text_->readLine();
    return line && !isNumber(*line) ? std::optional(parsePair(*line)) : std::nullopt;
}

SimpleRecord SimpleUtil::getRecord()
{
    SimpleRecord record;
    for (auto pair = getSValue(false); pair; pair = getSValue(true)) {
        if (!pair->name.empty())
            record.add(pair->name, pair->value);
    }
    return record;
}

/// The edit gives the new count, or nothing to leave the file as it is.
template <class Edit>
bool SimpleUtil::change(std::string_view sectionName, Edit edit)
{
    bool changed = false;
    // openFile() and not open(), because lockFile() reads the text anyway, and an edit must start
    // from what stands under the lock.
    const bool held = openFile(sectionName) && lockFile();
    if (const auto before = held ? std::optional(text_->bytes()) : std::nullopt) {
        RecordFileText text(*before);
        if (const std::optional<std::int64_t> count = edit(text)) {
            text.setCount(*count);
            changed = rewrite(*device_.getHandle(), fileName_, *before, text.joined());
        }
    }
    // Runs on failure too, so a lock taken by the caller ends here and the current record is
    // forgotten.
    close();
    return changed;
}

bool SimpleUtil::insertRec(std::string_view sectionName, const SimpleRecord& record)
{
    return change(sectionName, [&](RecordFileText& text) -> std::optional<std::int64_t> {
        const auto body = pairLines(record);
        if (!body)
            return std::nullopt;
        // A text with neither section nor records gets its section line now, as setCount() later
        // does nothing without one.
        if (!sectionName.empty() && text.head.empty() && text.records.empty())
            text.head = sectionLine(sectionName);
        // Numbered by the stored count: after "NUM=00000002" the record becomes "[00000003]" and
        // the count 3.
        text.append(text.count() + 1, *body);
        return text.count() + 1;
    });
}

bool SimpleUtil::updateRec(int index, const SimpleRecord& record)
{
    return change({}, [&](RecordFileText& text) -> std::optional<std::int64_t> {
        const auto body = pairLines(record);
        if (!body || !holdsRecord(text, index))
            return std::nullopt;
        // The number line and the count keep their values.
        text.records[index].body = *body;
        return text.count();
    });
}

bool SimpleUtil::deleteRec(int index)
{
    return change({}, [&](RecordFileText& text) -> std::optional<std::int64_t> {
        if (!holdsRecord(text, index))
            return std::nullopt;
        text.records.erase(text.records.begin() + index);
        // Closes the gap in the numbers: with the second of three records gone, "[00000003]"
        // becomes "[00000002]" and the count 2.
        for (int later = index; later < std::ssize(text.records); ++later)
            text.records[later].numberLine = numberLine(later + 1);
        return text.count() - 1;
    });
}

}  // namespace core
