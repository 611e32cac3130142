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

    /// Puts the whole file on the disk under its final name, and gives the line that queues it. A file that takes a
    /// name here is noted as having no row yet (unqueued_note.h) until queued(). A queue that refused the line may
    /// still have written its row, so only the sweep at the next start, which reads the rows, settles that note.
    [[nodiscard]] std::string store();

    /// The line that store() gave has its row.
    void queued();

    /// The name under which store() put the file; empty before.
    [[nodiscard]] const std::string& storedName() const { return stored_; }

    /// Whether store() noted the file, and nothing settled the note since.
    [[nodiscard]] bool isNoted() const { return noted_; }

private:
    [[nodiscard]] bool takeAnnouncedName();
    [[nodiscard]] std::string takeNewName();
    [[nodiscard]] bool renameNoted(const std::string& name);

    Header announcement_;
    std::string folder_;
    std::string name_;
    std::int64_t size_;
    std::string comment_;
    PartialFile partial_;
    std::string stored_;
    bool noted_ = false;
};

}  // namespace parcel
