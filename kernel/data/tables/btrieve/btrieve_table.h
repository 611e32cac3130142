#pragma once

// A table whose records live in a record file of the record manager (platform/records/btrcall.h).

#include "kernel/data/tables/btrieve/extended_read.h"
#include "kernel/data/tables/table.h"
#include "platform/records/btrcall.h"

#include <functional>
#include <optional>

namespace core {

/// The key buffer holds a key's value, or a file's path, and the record manager may read it in full.
inline constexpr std::size_t kKeyBufferLength = 255;

/// What the record manager tells of an open file.
struct FileStat {
    int recordLength = 0;
    int pageSize = 0;
    int keyCount = 0;
    std::uint32_t records = 0;
};

/// How a record file is opened; the numbers are the record manager's.
enum class OpenMode : std::int8_t { Normal = 0, ReadOnly = -2, Exclusive = -4 };

/// Each operation is one call of the record manager. A record longer than the buffer makes the buffer grow, up to
/// kMaxLoadedLength bytes, and is read again; a record that another user holds is tried again for a while. Filter 1
/// is handed to the record manager, which then skips most of the records that fail it; what it lets through is
/// checked again here, so a filtered walk gives exactly the records that the filter accepts.
class BtrieveTable : public DTable {
public:
    static constexpr int kMaxOwnerLength = 8;
    static constexpr int kBiasPerMode = 100;

    /// To be defined by the caller, then createStruct().
    BtrieveTable();

    /// With the structure that the data dictionary has for the name; ask isOpened(). Without a file name or folder,
    /// the dictionary's.
    BtrieveTable(std::string_view name, OpenFlags flags, std::string_view fileName = {}, std::string_view folder = {},
                 std::string_view owner = {});

    ~BtrieveTable() override;

    /// Builds the structure that the caller defined and makes the file. True when the table is ready.
    bool createStruct(std::string_view name, OpenFlags flags, int pageSize, int tailSize, std::string_view fileName,
                      std::string_view folder, std::string_view owner = {});

    /// Creates the file where the flags ask for it, and opens it.
    bool makeTable(std::string_view fileName, std::string_view folder, std::string_view owner = {});

    /// Replaces the file by an empty one.
    bool create();
    bool open(OpenMode mode, std::string_view owner = {});

    /// Protects the file by an owner name (access 0 to 3, as the record manager knows them); an empty name with
    /// access 0 removes the protection.
    bool setOwner(std::string_view owner, int access);

    [[nodiscard]] std::optional<FileStat> stat();

    /// The folder and file name; an empty one keeps the present.
    void setFileName(std::string_view fileName, std::string_view folder);
    [[nodiscard]] const std::string& getFullPath() const { return fullPath_; }

    [[nodiscard]] bool isReady() const { return ready_; }
    [[nodiscard]] const records::PositionBlock& getBHead() const { return position_; }

    bool reopen(OpenFlags flags, std::string_view owner = {}) override;
    bool reopen(std::string_view fileName, std::string_view path, OpenFlags flags,
                std::string_view owner = {}) override;
    bool close() override;

    /// -1 when the record manager cannot tell.
    [[nodiscard]] int getRecNum() override;

    bool insertRecord(bool wait = true) override;
    bool updateRecord(bool wait = true) override;
    bool deleteRecord(bool wait = true) override;

    bool getFirst() override;
    bool getLast() override;
    bool getPrev() override;
    bool getNext() override;
    [[nodiscard]] Position getPos() override;
    bool goToPos(Position position) override;

    bool lockRecord(LockMode mode = LockMode::SingleNoWait) override;
    bool unlockRecord() override;
    bool unlockAllRecords() override;

    /// One record of those locked with a multiple lock.
    bool recUnlock(Position position);

    bool getEQ() override;
    bool getGR() override;
    bool getGE() override;
    bool getLS() override;
    bool getLE() override;

    /// The record manager's fast test of the key in the record buffer: no record is read.
    bool checkEQ();

    using DTable::setFilter;
    bool setFilter(Condition condition, FilterSlot slot) override;
    void delFilter(FilterSlot slot) override;

    FilterMatch getFirstExtd() override;
    FilterMatch getLastExtd() override;
    bool getNextExtd() override;
    bool getPrevExtd() override;

    /// The record operation behind every move and change: sets the status and gives whether it is Ok.
    bool BTRV_CALL(int operation);

protected:
    /// A file of the data dictionary: with OpenFlags::ObeyDictionary it opens read-only.
    void markDictionaryTable() { dictionaryTable_ = true; }

    /// Puts the current key's segments from the record buffer into the key buffer.
    void formKeyBuf();

private:
    int engine(int operation, void* data, std::uint32_t& length, void* key, int keyNumber);
    bool modifyRecord(int operation, bool wait);
    bool keyedRead(int operation);
    bool extendedRead(int operation, bool (BtrieveTable::*plain)());
    bool readExtended(int operation);
    [[nodiscard]] int requestLength(int operation) const;
    void finishRead(int operation, std::uint32_t length);
    bool growAfterShortBuffer(int& operation, std::uint32_t returned, int& step);
    bool fitsKeyBuffer();
    void restoreLockBias(int bias) { setLockMode(LockMode(bias / kBiasPerMode)); }
    [[nodiscard]] bool readOnlyByDictionary() const { return dictionaryTable_ || isReadOnlyByDictionary(); }

    records::PositionBlock position_{};
    std::string fullPath_;
    std::array<char, kKeyBufferLength> key_{};
    bool created_ = false;
    bool ready_ = false;
    bool dictionaryTable_ = false;
    std::optional<ExtendedDescriptor> descriptor_;
};

}  // namespace core
