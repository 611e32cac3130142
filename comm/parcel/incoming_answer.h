#pragma once

#include "comm/parcel/parcel.h"
#include "comm/parcel/partial_file.h"

namespace parcel {

/// When the bank forgets a file that it sends, and so what becomes of one that a stop leaves without its row.
enum class Delivery {
    /// With its row, which the bank asks after: the file waits under a note (unqueued_note.h), and one that a stop
    /// leaves without a row goes at the next session, as the bank sends it again.
    WithRow,
    /// Once it is whole on the disk, and the bank may never ask for a row: the file stays whatever comes after, and
    /// a resend of the same bytes lands on it.
    WhenWhole,
};

/// A file that the bank has announced. Nothing in the announcement is trusted. Everything here throws Failure.
class IncomingAnswer {
public:
    IncomingAnswer(const Header& announcement, const std::string& receiveFolder, Delivery delivery = Delivery::WithRow);

    [[nodiscard]] const std::string& comment() const { return comment_; }
    [[nodiscard]] std::int64_t announcedSize() const { return size_; }

    /// With what earlier sessions brought.
    [[nodiscard]] std::int64_t receivedSize() const { return partial_.size(); }

    void write(std::int64_t offset, std::string_view bytes) { partial_.write(offset, bytes); }

    /// Puts the whole file on the disk under its final name, and gives the line that queues it. With
    /// Delivery::WithRow a file that takes a name here is noted as having no row yet (unqueued_note.h) until
    /// queued(). A queue that refused the line may still have written its row, so only the sweep at the next start,
    /// which reads the rows, settles that note.
    [[nodiscard]] std::string store();

    /// The line that store() gave has its row.
    void queued();

    /// With Delivery::WhenWhole, for a file that store() put under a name of the folder's counter: the path of the
    /// record of that name, which a resend of the file takes again; once a row names the file, it may go. Empty
    /// otherwise.
    [[nodiscard]] const std::string& nameRecord() const { return nameRecord_; }

    /// The name under which store() put the file; empty before.
    [[nodiscard]] const std::string& storedName() const { return stored_; }

private:
    [[nodiscard]] bool takeAnnouncedName();
    [[nodiscard]] std::string takeNewName();
    [[nodiscard]] std::optional<std::string> takeRecordedName();
    [[nodiscard]] bool takeName(const std::string& name);
    [[nodiscard]] bool renameNoted(const std::string& name);
    [[nodiscard]] bool holdsTheSameBytes(const std::string& name) const;

    Header announcement_;
    std::string folder_;
    Delivery delivery_;
    std::string name_;
    std::int64_t size_;
    std::string comment_;
    PartialFile partial_;
    std::string stored_;
    std::string nameRecord_;
};

}  // namespace parcel
