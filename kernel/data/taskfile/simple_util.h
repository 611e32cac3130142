#pragma once

#include "kernel/data/io/file_device.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/taskfile/simple_record.h"

namespace core {

/// A record file: a task file of one numbered section that several workstations read and edit in place.
class SimpleUtil {
public:
    explicit SimpleUtil(std::string_view fileName = {}) : fileName_(fileName) {}

    /// Closes the file.
    void setName(std::string_view fileName);
    [[nodiscard]] const std::string& name() const { return fileName_; }

    /// With a section name, a missing file is created. What is read is the file as it stood under the lock, or the
    /// copy of a rewrite that another holds the lock for; false when the file cannot be read.
    [[nodiscard]] bool open(std::string_view sectionName = {});
    [[nodiscard]] bool isOpen() const { return device_.isOpen(); }

    /// Ends the lock and forgets the current record. With a length of 0 or more, cuts the file first.
    bool close(std::int64_t length = -1);

    /// Changes take the lock themselves. Take it first to find a record and change it before anyone else can: what
    /// is read is then the file as it stands under it.
    [[nodiscard]] bool lockFile();
    bool unlockFile();

    bool getFirst();
    bool getNext();

    /// Where the pairs of the current record begin; -1 when there is none.
    [[nodiscard]] std::int64_t position() const { return position_; }
    void setPosition(std::int64_t position) { position_ = position; }

    /// A value of the current record, with any blanks at its end.
    [[nodiscard]] std::optional<std::string> getValue(std::string_view name);

    /// The first line of the current record, or with `continuing` the next. An empty line gives an empty pair.
    [[nodiscard]] std::optional<SimplePair> getSValue(bool continuing);

    /// All pairs of the current record.
    [[nodiscard]] SimpleRecord getRecord();

    // Each of these opens, locks, changes, syncs and closes the file. Records count from 0 in file order.
    [[nodiscard]] bool insertRec(std::string_view sectionName, const SimpleRecord& record);
    [[nodiscard]] bool updateRec(int index, const SimpleRecord& record);
    [[nodiscard]] bool deleteRec(int index);

private:
    template <class Edit>
    bool change(std::string_view sectionName, Edit edit);
    [[nodiscard]] bool openFile(std::string_view sectionName);
    [[nodiscard]] bool readUnderLock();

    FILE_DEVICE device_;
    /// What is read, never the file itself, so that nobody reads it while a rewrite is under way.
    std::optional<MemoryDevice> text_;
    std::string fileName_;
    std::int64_t position_ = -1;
};

}  // namespace core
