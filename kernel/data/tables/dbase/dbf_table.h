#pragma once

#include "kernel/data/tables/table.h"

namespace platform {
class File;
}

namespace core {

class DbaseFile;
class IndexFile;
struct DbaseHeader;

/// A table in a dBASE III file (docs/formats/dbase.md), which other objects and workstations may have open too.
/// A change that returns true is on the disk. Positions are file offsets, or index positions under a key above 0.
///
/// No operation calls a virtual move, so a derived class that walks in its own order can still walk the file itself
/// with DBFTable::getFirst() and DBFTable::getNext(). The exceptions are findFirstRec(), findNextRec() and the filters.
class DBFTable : public DTable {
public:
    /// To be defined with newField(makeDef(...)), then createStruct(). For `sharing` pass getShareMode().
    explicit DBFTable(bool sharing);

    /// With the fields and keys that an existing file has; ask isOpened().
    DBFTable(std::string_view name, OpenFlags flags, std::string_view fileName, std::string_view path, bool sharing);
    ~DBFTable() override;

    /// Builds the structure and opens the file.
    bool createStruct(std::string_view name, OpenFlags flags, std::string_view fileName, std::string_view path);

    /// Creates a missing file, and refuses one with other fields.
    bool open(std::string_view fileName, std::string_view path);

    /// Writes a file without records, in place of any that is there.
    bool create(std::string_view fullFileName);
    bool clone(std::string_view fileName, std::string_view path) override;

    /// Both keep the table's own flags, whatever is given.
    bool reopen(OpenFlags flags, std::string_view owner = {}) override;
    bool reopen(std::string_view fileName, std::string_view path, OpenFlags flags,
                std::string_view owner = {}) override;
    bool close() override;

    [[nodiscard]] std::string getFullFileName() const { return getPath() + getFileName(); }

    /// Whether the last open() had to make the file. Of several processes that open at once, only one does.
    [[nodiscard]] bool wasCreated() const { return created_; }

    /// The open file, for keeping others out while it is packed; null when closed.
    [[nodiscard]] platform::File* getHandle();

    bool insertRecord(bool lock = true) override;

    /// Refuses, with NoCurrentRecord, a record that someone has deleted since it was read.
    bool updateRecord(bool lock = true) override;
    bool deleteRecord(bool lock = true) override;

    /// Between the two, changes are not synced one by one. They are on the disk when endBatch() returns true.
    void beginBatch();
    [[nodiscard]] bool endBatch();

    /// A table holds one record lock at a time. Without sharing every lock succeeds.
    bool lockRecord(LockMode mode = LockMode::SingleNoWait) override;
    bool unlockRecord() override;
    bool unlockAllRecords() override { return unlockRecord(); }

    /// Calls nest.
    bool lockWrite() override;
    bool unlockWrite() override;

    /// lockWrite() with the patience of insertRecord().
    [[nodiscard]] bool lockForAppending();

    /// Counts the deleted records too.
    [[nodiscard]] int getRecNum() override;

    // File order skips deleted records; index order stops at one with NoCurrentRecord.
    bool getFirst() override;
    bool getLast() override;
    bool getPrev() override;
    bool getNext() override;
    [[nodiscard]] Position getPos() override;
    bool goToPos(Position position) override;

    /// Reads the first live record whose number in the file, from 0, is not below the given one.
    bool getFirstFrom(int number);

    /// Reads the record of that number into the buffer even when it is deleted. No record is current afterwards.
    bool peekRecord(int number);

    /// Makes the record at that file offset current without reading it; updating then revives a deleted one.
    void setPos(Position offset);

    /// Key 0 is the order of the file. When another key's index file does not open, the table is left at key 0.
    bool setIndex(int key) override;
    bool getEQ() override { return findRec(FilterOperator::Equal); }
    bool getGR() override { return findRec(FilterOperator::Greater); }
    bool getGE() override { return findRec(FilterOperator::GreaterOrEqual); }
    bool getLS() override { return findRec(FilterOperator::Less); }
    bool getLE() override { return findRec(FilterOperator::LessOrEqual); }

private:
    enum class Current { None, Read, Placed };

    bool openDefault(std::string_view name);
    bool openFile();
    bool finishOpening();
    bool prepareFile(const DbaseHeader& header);
    void makeIndex();

    bool checkOpen();
    bool checkWritable();
    [[nodiscard]] TableStatus currentRecordStatus();
    bool changeCurrent(bool lock, const std::function<bool()>& write);
    bool lockByte(std::int64_t offset, int retries);

    bool readLive(int number, int step);
    bool refresh();
    bool reportUnreadable(int number);
    bool readAt(Position offset);
    bool takeRecord(int number, std::string_view stored);
    bool openIndex(int key);
    bool getIndexRec(Position indexPosition);
    bool findRec(FilterOperator relation);

    bool sharing_;
    bool created_ = false;
    std::unique_ptr<DbaseFile> file_;
    int number_ = -1;  // stays after a deletion, so that the walk can go on
    Current current_ = Current::None;
    std::optional<int> lockedRecord_;
    int writeLockDepth_ = 0;

    std::vector<std::string> indexFileNames_;  // of keys 1 and up
    std::unique_ptr<IndexFile> index_;
    Position indexPosition_ = 0;
};

}  // namespace core
