#pragma once

#include "kernel/data/tables/memory/row_list.h"
#include "kernel/data/tables/table.h"

namespace core {

/// A table without a file, kept in the order of its current key. Positions are 1, 2, 3... in the order of insertion.
/// Only the current key is checked for duplicates. Closing drops the records.
class MemoryTable : public DTable {
public:
    /// Each as recordImage() gives it.
    using Records = std::vector<std::string>;

    /// To be defined by the caller, then createStruct().
    MemoryTable();

    /// With the structure that the data dictionary has for the name; ask isOpened().
    MemoryTable(std::string_view name, OpenFlags flags, Records records = {});

    bool createStruct(std::string_view name, OpenFlags flags = OpenFlags::ReadWrite, int tailSize = 0,
                      Records records = {});
    bool open(Records records = {});

    /// Keeps the records, under new positions.
    bool reopen(OpenFlags flags, std::string_view owner = {}) override;
    bool reopen(std::string_view fileName, std::string_view path, OpenFlags flags,
                std::string_view owner = {}) override;
    bool close() override;

    [[nodiscard]] Records getRecords() const;

    /// Takes them in the given order, without sorting.
    void setRecords(Records records);

    bool insertRecord(bool lock = true) override;
    bool updateRecord(bool lock = true) override;
    bool deleteRecord(bool lock = true) override;
    bool deleteAll();

    bool lockRecord(LockMode = LockMode::SingleNoWait) override { return succeed(); }
    bool unlockRecord() override { return succeed(); }
    bool unlockAllRecords() override { return succeed(); }

    [[nodiscard]] int getRecNum() override { return rows_.size(); }
    bool getFirst() override { return getRecord(0); }
    bool getLast() override { return getRecord(rows_.size() - 1); }
    bool getPrev() override;
    bool getNext() override;
    [[nodiscard]] Position getPos() override;
    bool goToPos(Position position) override;

    /// Reads the record at that place in the current order, from 0.
    bool getRecord(int index);

    /// Makes it current without reading it; none for an index outside the records.
    void setPos(int index);

    /// Sorts the records. Those with equal keys all stay, in their former order.
    bool setIndex(int key) override;
    bool getEQ() override;
    bool getGR() override { return findRecord(FilterOperator::Greater); }
    bool getGE() override { return findRecord(FilterOperator::GreaterOrEqual); }
    bool getLS() override { return findRecord(FilterOperator::Less); }
    bool getLE() override { return findRecord(FilterOperator::LessOrEqual); }

private:
    struct Place {
        int index;
        bool taken;  // by a record with the same key
    };

    bool checkWritable();
    bool checkCurrent();
    [[nodiscard]] bool allowsDuplicates() const;
    [[nodiscard]] Place findKeyPos();
    bool findRecord(FilterOperator relation);
    void resortRecords();

    RowList rows_;
    int index_ = -1;  // of the current record, or of the one after that just deleted
    bool current_ = false;
};

}  // namespace core
