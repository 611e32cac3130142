#include "kernel/data/tables/dbase/dbase_file.h"

#include "platform/os/byte_order.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace core {
namespace {

constexpr std::string_view kEndMark = "\x1A";
constexpr int kReadAheadBytes = 32000;

// A walk may pause for minutes at a dialog or a transfer, while other workstations change the records ahead of it.
constexpr std::chrono::milliseconds kSharedReadAheadLife{20};

// Several tables of this process may have one file open, so a write by any of them outdates what all have read ahead.
std::atomic<std::uint64_t> writesOfProcess{0};

}  // namespace

std::optional<std::string> readExactly(const platform::File& file, std::int64_t offset, std::size_t length)
{
    std::string bytes(length, '\0');
    return file.readAt(offset, bytes) == length ? std::optional(std::move(bytes)) : std::nullopt;
}

TableStatus DbaseFile::readHeader()
{
    const auto start = readExactly(file_, 0, DbaseHeader::kFixedSize);
    const auto whole = start ? readExactly(file_, 0, DbaseHeader::lengthOf(*start)) : std::nullopt;
    auto header = whole ? DbaseHeader::parse(*whole) : std::nullopt;
    if (!header)
        return TableStatus::WrongRecordLength;
    header_ = std::move(*header);
    return recount() ? TableStatus::Ok : TableStatus::IoError;
}

bool DbaseFile::recount()
{
    const auto size = file_.size();
    if (!size)
        return false;
    // Rounding down leaves out the end mark, and a record that a crash has torn.
    std::int64_t count = std::clamp<std::int64_t>((*size - header_.length) / header_.recordLength, 0, mostRecords());
    if (!sharing_) {
        const auto stated = readExactly(file_, DbaseHeader::kCountOffset, DbaseHeader::kCountSize);
        if (!stated)
            return false;
        count = std::min<std::int64_t>(count, platform::getLittleEndian(*stated, 0, DbaseHeader::kCountSize));
    }
    size_ = *size;
    count_ = static_cast<int>(count);
    return true;
}

std::optional<int> DbaseFile::numberAt(Position offset)
{
    if (offset < header_.length || (offset - header_.length) % header_.recordLength != 0)
        return std::nullopt;
    const int number = (offset - header_.length) / header_.recordLength;
    if (number >= count_)
        recount();
    return number < count_ ? std::optional(number) : std::nullopt;
}

std::string_view DbaseFile::read(int number, int step)
{
    if (step == 0 || !isReadAhead(number)) {
        const int stretch = step == 0 ? 1 : std::max(kReadAheadBytes / header_.recordLength, 1);
        const int first = step < 0 ? std::max(number - stretch + 1, 0) : number;
        fillReadAhead(first, std::clamp(count_ - first, 0, stretch));
    }
    const int index = number - readAhead_.first;
    if (index >= readAhead_.count)
        return {};
    return std::string_view(readAhead_.bytes).substr(index * header_.recordLength, header_.recordLength);
}

bool DbaseFile::isReadAhead(int number) const
{
    return number >= readAhead_.first && number - readAhead_.first < readAhead_.count &&
           readAhead_.writesSeen == writesOfProcess &&
           (!sharing_ || std::chrono::steady_clock::now() < readAhead_.expiry);
}

void DbaseFile::fillReadAhead(int first, int count)
{
    readAhead_.writesSeen = writesOfProcess;
    readAhead_.bytes.resize(count * header_.recordLength);
    readAhead_.first = first;
    readAhead_.count =
        static_cast<int>(file_.readAt(offsetOf(first), readAhead_.bytes).value_or(0)) / header_.recordLength;
    readAhead_.expiry = std::chrono::steady_clock::now() + kSharedReadAheadLife;
}

int DbaseFile::mostRecords() const
{
    return (std::numeric_limits<Position>::max() - header_.length) / header_.recordLength;
}

bool DbaseFile::append(std::string_view fields)
{
    if (!recount() || count_ == mostRecords())
        return false;
    // The record goes first, so that the header never counts one that is not there.
    const std::string record = std::string(1, kLive).append(fields).append(kEndMark);
    if (!write(offsetOf(count_), record) || !writeCount(count_ + 1) || !settle()) {
        cutBack();
        return false;
    }
    ++count_;
    return true;
}

void DbaseFile::cutBack()
{
    const Position end = offsetOf(count_);
    const bool hadEndMark = size_ > end;
    if (file_.truncate(end + (hadEndMark ? 1 : 0)) && hadEndMark)
        write(end, kEndMark);
    writeCount(count_);
}

bool DbaseFile::overwrite(int number, std::string_view fields)
{
    return replaceStart(number, std::string(1, kLive).append(fields));
}

bool DbaseFile::markDeleted(int number)
{
    return replaceStart(number, {&kDeleted, 1});
}

bool DbaseFile::replaceStart(int number, std::string_view bytes)
{
    const std::string former(read(number, 0).substr(0, bytes.size()));
    if (former.empty())
        return false;
    if (write(offsetOf(number), bytes) && settle())
        return true;
    // A short or unsynced write shows to readers, while the caller goes on as if nothing had changed.
    write(offsetOf(number), former);
    return false;
}

bool DbaseFile::write(Position offset, std::string_view bytes)
{
    const bool written = file_.writeAt(offset, bytes);
    ++writesOfProcess;
    return written;
}

bool DbaseFile::writeCount(int count)
{
    return write(DbaseHeader::kCountOffset, platform::littleEndian(count, DbaseHeader::kCountSize));
}

}  // namespace core
