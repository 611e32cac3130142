#include "comm/parcel/partial_file.h"

#include "comm/parcel/parcel.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/stable_hash.h"

namespace parcel {

PartialFile::PartialFile(std::string_view folder, std::string_view identity, std::int64_t wholeSize)
    : path_(formatText("%s%020u.prt", folder, platform::stableHash(formatText("%d %s", wholeSize, identity)))),
      wholeSize_(wholeSize)
{
    if (const auto held = platform::fileInfo(path_))
        size_ = held->size;
}

void PartialFile::write(std::int64_t offset, std::string_view bytes)
{
    if (offset > size_ || std::ssize(bytes) > wholeSize_ - offset)
        throw Failure("recvFile receive pos great then file zise");
    if (!file_)
        file_ = platform::File::open(path_, {platform::Access::ReadWrite, platform::Create::IfMissing});
    if (!file_)
        throw Failure(formatText("recvFile file %s not open ", path_));
    if (!file_->writeAt(offset, bytes))
        throw Failure("recvFile write into file fail");
    size_ = std::max(size_, offset + std::ssize(bytes));
}

void PartialFile::finish()
{
    // Every piece may have come in an earlier session, which stopped before the end: the sender goes straight to it.
    if (!file_ && size_ == wholeSize_)
        file_ = platform::File::open(path_, {platform::Access::ReadWrite});
    if (!file_ || file_->size() != wholeSize_)
        throw Failure(formatText("recvFile size %d, announced %d", size_, wholeSize_));
    const bool synced = file_->sync();
    file_.reset();
    if (!synced) {
        // What the disk holds now is unknown, so it must not be resumed.
        platform::removeFile(path_);
        throw Failure("recvFile write into file fail");
    }
}

}  // namespace parcel
