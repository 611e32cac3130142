#pragma once

#include "platform/os/file.h"

namespace parcel {

/// A file that arrives in packets, perhaps over several sessions. Until it is whole it has a name that no document
/// can have, so it is never taken for one, nor one for it. Everything here throws Failure.
class PartialFile {
public:
    /// Goes on with the bytes that came earlier under the same identity and size. The folder ends with a separator.
    PartialFile(std::string_view folder, std::string_view identity, std::int64_t wholeSize);

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::int64_t size() const { return size_; }

    /// Refuses to leave a gap or to go beyond the whole size.
    void write(std::int64_t offset, std::string_view bytes);

    /// After the last write: checks that the file is whole, puts it on the disk and closes it.
    void finish();

private:
    std::string path_;
    std::int64_t wholeSize_;
    std::int64_t size_ = 0;
    std::optional<platform::File> file_;
};

}  // namespace parcel
