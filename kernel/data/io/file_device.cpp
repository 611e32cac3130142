/*
 * Keeps one position for buffered reads, direct reads and writes, with the read buffer as a window
 * over part of the file. peek() refills the window when the position leaves it. A buffered seek
 * keeps the window, while direct seeks, writes, truncation and locking empty it. A buffered read
 * that meets the end sets a mark, and reads then return 0 until a seek clears it.
 */
#include "kernel/data/io/file_device.h"

#include "kernel/data/io/share.h"

#include <utility>

namespace core {

FILE_DEVICE::FILE_DEVICE(std::size_t bufferSize) : bufferSize_(bufferSize > 0 ? bufferSize : kDefaultBufferSize) {}

bool FILE_DEVICE::open(std::string_view path, FileMode mode)
{
    using platform::Access;
    using platform::Create;

    if (isOpen())
        return true;
    const bool creating = mode == FileMode::Write || mode == FileMode::SharedCreate;
    file_ = openShare(path, mode == FileMode::Read ? Access::Read : Access::ReadWrite,
                      mode == FileMode::Write ? ShareType::Exclusive : ShareType::Shared,
                      creating ? Create::IfMissing : Create::Never);
    // In Write mode peek() shows nothing, so lines and buffered blocks come back empty.
    buffered_ = mode != FileMode::Write;
    reset();
    return isOpen();
}

void FILE_DEVICE::close()
{
    closeShare(file_);
    dropBuffer();
}

bool FILE_DEVICE::eof() const
{
    return !isOpen() || (buffered_ ? atEnd_ : position_ >= size());
}

std::int64_t FILE_DEVICE::seek(std::int64_t offset, Whence whence, Transfer transfer)
{
    const std::int64_t origin = whence == Whence::Start ? 0 : whence == Whence::Current ? position_ : size();
    // size() is -1 on an error, which makes a seek from the end fail here. A target beyond the end
    // is accepted.
    if (!isOpen() || origin < 0 || origin + offset < 0)
        return -1;
    position_ = origin + offset;
    atEnd_ = false;
    if (transfer == Transfer::Direct)
        dropBuffer();
    return position_;
}

void FILE_DEVICE::reset()
{
    seek(0, Whence::Start, Transfer::Direct);
    readFailed_ = false;
}

std::int64_t FILE_DEVICE::readBlock(std::span<char> buffer, Transfer transfer)
{
    if (!isOpen())
        return -1;
    if (atEnd_)
        return 0;
    if (transfer == Transfer::Direct) {
        const std::int64_t count = readAtPosition(buffer);
        position_ += std::max<std::int64_t>(count, 0);
        return count;
    }

    // The flag is cleared for this call so that only its own failure gives -1. An earlier failure
    // is put back afterwards for readFailed().
    const bool failedBefore = std::exchange(readFailed_, false);
    const std::int64_t count = readThroughPeek(buffer);
    const bool failedNow = std::exchange(readFailed_, readFailed_ || failedBefore);
    return failedNow ? -1 : count;
}

bool FILE_DEVICE::writeBlock(std::string_view bytes)
{
    // The window may overlap the bytes about to change.
    dropBuffer();
    if (!isOpen() || !file_->writeAt(position_, bytes))
        return false;
    position_ += std::ssize(bytes);
    return true;
}

bool FILE_DEVICE::resume()
{
    dropBuffer();
    return isOpen() && file_->truncate(position_);
}

std::int64_t FILE_DEVICE::size() const
{
    return isOpen() ? file_->size().value_or(-1) : -1;
}

bool FILE_DEVICE::sync()
{
    return isOpen() && file_->sync();
}

bool FILE_DEVICE::lock(std::int64_t offset, std::int64_t length, int retries)
{
    dropBuffer();
    return isOpen() && lockShare(*file_, offset, length, retries);
}

bool FILE_DEVICE::unlock(std::int64_t offset, std::int64_t length)
{
    return isOpen() && unlockShare(*file_, offset, length);
}

std::string_view FILE_DEVICE::peek()
{
    if (!isOpen() || !buffered_)
        return {};
    // An emptied window has length 0, so this holds for every position. With offset 100 and length
    // 50, position 120 needs no refill and shows the bytes from index 20 on.
    if (position_ < bufferOffset_ || position_ >= bufferOffset_ + bufferLength_) {
        buffer_.resize(bufferSize_);
        bufferOffset_ = position_;
        bufferLength_ = std::max<std::int64_t>(readAtPosition(buffer_), 0);
        // A failed read also sets the end mark; readFailed_ tells the two apart.
        atEnd_ = bufferLength_ == 0;
    }
    return std::string_view(buffer_.data(), bufferLength_).substr(position_ - bufferOffset_);
}

std::int64_t FILE_DEVICE::readAtPosition(std::span<char> buffer)
{
    const auto count = file_->readAt(position_, buffer);
    readFailed_ |= !count;
    return count ? static_cast<std::int64_t>(*count) : -1;
}

}  // namespace core
