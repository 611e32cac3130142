// Making, opening and closing a record file, and what the record manager tells of it.

#include "kernel/data/tables/btrieve/btrieve_table.h"

#include "kernel/data/io/paths.h"
#include "kernel/data/io/protocol.h"
#include "kernel/data/tables/database/database.h"
#include "platform/os/byte_order.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

namespace core {
namespace {

constexpr int kStatHead = 32;
constexpr int kSpecificationSize = 16;

/// A text for the key buffer, which the record manager may read in full.
std::string keyBufferOf(std::string_view text)
{
    std::string buffer(text);
    buffer.resize(std::max<std::size_t>(text.size() + 1, kKeyBufferLength), '\0');
    return buffer;
}

void logToDatabase(std::string_view message)
{
    if (Protocol* log = DBProtocol())
        log->print("BtrieveTable", message);
}

std::int16_t signedWord(std::string_view bytes, std::size_t offset)
{
    return static_cast<std::int16_t>(platform::getLittleEndian(bytes, offset, 2));
}

/// Fixed and private tables are shared, so they are never read-only or exclusive; a table that the dictionary marks
/// read-only is opened so when the flags say to obey it.
OpenMode openModeOf(OpenFlags flags, bool readOnlyByDictionary)
{
    using enum OpenFlags;
    if (hasAny(flags, Fixed | Private))
        flags = without(flags, ReadOnly | WriteOnly | Exclusive) | ReadWrite;
    if (hasAny(flags, ObeyDictionary) && readOnlyByDictionary)
        flags = without(flags, WriteOnly | ReadWrite | Exclusive) | ReadOnly;
    if (hasAny(flags, Exclusive))
        return OpenMode::Exclusive;
    return hasAny(flags, ReadOnly) ? OpenMode::ReadOnly : OpenMode::Normal;
}

}  // namespace

BtrieveTable::BtrieveTable() : DTable(TableKind::RecordFile) {}

BtrieveTable::BtrieveTable(std::string_view name, OpenFlags flags, std::string_view fileName, std::string_view folder,
                           std::string_view owner)
    : BtrieveTable()
{
    if (DTable::createStruct(name, flags) && !hasAny(flags, OpenFlags::FieldsOnly))
        makeTable(fileName, folder, owner);
}

BtrieveTable::~BtrieveTable()
{
    close();
}

bool BtrieveTable::createStruct(std::string_view name, OpenFlags flags, int pageSize, int tailSize,
                                std::string_view fileName, std::string_view folder, std::string_view owner)
{
    setOpenFlags(flags);
    if (getSgmNum() == 0)
        return report(TableStatus::TooManySegments);
    return createInternal(name, pageSize, tailSize) && makeTable(fileName, folder, owner);
}

bool BtrieveTable::makeTable(std::string_view fileName, std::string_view folder, std::string_view owner)
{
    ready_ = false;
    const int segments = getSgmNum();
    if (segments == 0 || segments > maxSegment(creationBlock().pageSize))
        return report(TableStatus::TooManySegments);

    setFileName(fileName, folder);
    const OpenFlags flags = getOpenFlags();
    const OpenMode mode = openModeOf(flags, readOnlyByDictionary());
    if (hasAny(flags, OpenFlags::CreateAnew) && !create())
        return false;
    if (!open(mode, owner)) {
        const bool mayCreate =
            status() == TableStatus::FileNotFound && !created_ && hasAny(flags, OpenFlags::CreateIfMissing);
        if (!mayCreate || !create() || !open(mode, owner))
            return false;
    }
    setIndex(0);
    clear();
    ready_ = true;
    return succeed();
}

void BtrieveTable::setFileName(std::string_view fileName, std::string_view folder)
{
    const std::string path = checkPath(folder.empty() ? std::string_view(getPath()) : folder);
    const std::string name(fileName.empty() ? std::string_view(getFileName()) : fileName);
    setLocation(name, path);
    fullPath_ = baseServPath(path + name);
}

bool BtrieveTable::fitsKeyBuffer()
{
    // The record manager takes the path from the key buffer: a longer one would name another file.
    return fullPath_.size() < kKeyBufferLength || report(TableStatus(records::status::kInvalidFileName));
}

bool BtrieveTable::create()
{
    if (!fitsKeyBuffer())
        return false;
    logToDatabase(platform::formatText("creating table %s %s ...", getSystemName(), fullPath_));
    std::string block = creationBlock().bytes();
    std::string path = keyBufferOf(fullPath_);
    std::uint32_t length = block.size();
    const int result = engine(records::op::kCreate, block.data(), length, path.data(), 0);
    logToDatabase(platform::formatText("create status %d", result));
    if (result == records::status::kOk)
        created_ = true;
    return report(TableStatus(result));
}

bool BtrieveTable::open(OpenMode mode, std::string_view owner)
{
    if (owner.size() > kMaxOwnerLength)
        return report(TableStatus::BadOwner);
    if (isOpened())
        return false;
    if (!fitsKeyBuffer())
        return false;

    std::string name(owner);
    std::uint32_t length = owner.empty() ? 0 : owner.size() + 1;
    std::string path = keyBufferOf(fullPath_);
    const int result = engine(records::op::kOpen, name.data(), length, path.data(), static_cast<int>(mode));
    if (result != records::status::kOk) {
        // A missing file is made or reported by the caller; any other failure would leave no trace of the file.
        if (result != records::status::kFileNotFound)
            logToDatabase(platform::formatText("open %s status %d", fullPath_, result));
        return report(TableStatus(result));
    }
    setOpened(true);
    if (created_ && !owner.empty())
        return setOwner(owner, 1);
    return succeed();
}

bool BtrieveTable::setOwner(std::string_view owner, int access)
{
    constexpr int kMostAccess = 3;
    if (access < 0 || access > kMostAccess)
        return report(TableStatus::BadAccessMode);
    if (owner.size() > kMaxOwnerLength)
        return report(TableStatus::BadOwner);

    std::string data(owner);
    std::string key = keyBufferOf(owner);
    std::uint32_t length = owner.size();
    const int operation = owner.empty() && access == 0 ? records::op::kClearOwner : records::op::kSetOwner;
    return report(TableStatus(engine(operation, data.data(), length, key.data(), access)));
}

std::optional<FileStat> BtrieveTable::stat()
{
    std::string reply(kSpecificationSize * getSgmNum() + kStatHead, '\0');
    std::string scratch = keyBufferOf({});
    std::uint32_t length = reply.size();
    if (!report(TableStatus(engine(records::op::kStat, reply.data(), length, scratch.data(), 0))))
        return std::nullopt;
    return FileStat{signedWord(reply, 0), signedWord(reply, 2), signedWord(reply, 4),
                    platform::getLittleEndian(reply, 6, 4)};
}

int BtrieveTable::getRecNum()
{
    const auto answer = stat();
    return answer ? static_cast<int>(answer->records) : -1;
}

bool BtrieveTable::reopen(OpenFlags flags, std::string_view owner)
{
    return reopen(std::string(getFileName()), std::string(getPath()), flags, owner);
}

bool BtrieveTable::reopen(std::string_view fileName, std::string_view path, OpenFlags flags, std::string_view owner)
{
    const std::string name(fileName);
    const std::string folder(path);
    setOpenFlags(flags);
    close();
    return makeTable(name, folder, owner);
}

bool BtrieveTable::close()
{
    descriptor_.reset();
    if (!isOpened())
        return false;
    std::uint32_t length = 0;
    const int result = engine(records::op::kClose, nullptr, length, key_.data(), getIndex());
    if (result == records::status::kOk) {
        setOpened(false);
        ready_ = false;
    }
    if (getState(TableState::Temporary))
        platform::removeFile(fileServPath(fullPath_));
    return report(TableStatus(result));
}

int BtrieveTable::engine(int operation, void* data, std::uint32_t& length, void* key, int keyNumber)
{
    return records::BTRCALL(operation, position_, data, length, key, kKeyBufferLength,
                            static_cast<std::int8_t>(keyNumber));
}

}  // namespace core
