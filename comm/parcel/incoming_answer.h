#pragma once

#include "comm/parcel/parcel.h"
#include "comm/parcel/partial_file.h"

namespace parcel {

/// A file that the bank has announced. Nothing in the announcement is trusted. Everything here throws Failure.
class IncomingAnswer {
public:
    IncomingAnswer(const Header& announcement, const std::string& receiveFolder);

    [[nodiscard]] const std::string& comment() const { return comment_; }
    [[nodiscard]] std::int64_t announcedSize() const { return size_; }

    /// With what earlier sessions brought.
    [[nodiscard]] std::int64_t receivedSize() const { return partial_.size(); }

    void write(std::int64_t offset, std::string_view bytes) { partial_.write(offset, bytes); }

    /// Puts the whole file on the disk under its final name, and gives the line that queues it.
    [[nodiscard]] std::string store();

private:
    [[nodiscard]] bool takeAnnouncedName() const;
    [[nodiscard]] std::string takeNewName() const;

    Header announcement_;
    std::string folder_;
    std::string name_;
    std::int64_t size_;
    std::string comment_;
    PartialFile partial_;
};

}  // namespace parcel
