#pragma once

#include "kernel/data/tables/record/record_buffer.h"
#include "kernel/data/tables/table_key.h"
#include "kernel/data/tables/table_state.h"
#include "kernel/data/tables/table_status.h"
#include "kernel/data/values/field.h"

#include <array>

namespace core {

class VarList;
struct KeyDescription;

/// Filter 1 may be left to the table's kind; filter 2 is always tested record by record.
enum class FilterSlot { First = 1, Second = 2 };

enum class FilterMatch { NoneLeft = -1, No = 0, Yes = 1 };

/// Only record files tell the modes apart.
enum class LockMode { None = 0, SingleWait = 1, SingleNoWait = 2, MultipleWait = 3, MultipleNoWait = 4 };

struct DTableInfo {
    std::string_view typeName;
    std::string fileName;
    std::string path;
    std::string systemName;
    std::string alias;
    std::span<const TableKey> keys;
    std::vector<DField*> fields;
    const DAtom* filter1 = nullptr;
    const DAtom* filter2 = nullptr;
    FilterCallback callback;
    int lockBias = 0;
    OpenFlags openFlags = OpenFlags::None;
    TableState state = TableState::None;
    int currentKey = -1;
    int segmentCount = 0;
};

/// A table of any kind, seen one record at a time through typed fields:
///
///     for (bool found = table.getFirst(); found; found = table.getNext())
///         use(table.field("SOURCE").asString());
///
/// A structure is defined (newField, newKey, newSegment), built once, and then opened by its kind. An operation that
/// returns false leaves the reason in status().
class DTable : public SystemObject, public FTABLE {
public:
    ~DTable() override;

    [[nodiscard]] TableStatus status() const { return status_; }
    void setStatus(TableStatus status) { status_ = status; }
    [[nodiscard]] bool retcode() const { return status_ == TableStatus::Ok; }

    // Structure.

    /// A definition that is numbered, from 1, by its place among the fields and titled with its name.
    [[nodiscard]] DFieldDef makeDef(std::string_view name, FieldTypeCode type, int size = kDefaultSize) const;

    bool newField(const DFieldDef& definition, bool variable = false);

    /// A field that the data dictionary knows.
    bool newField(std::string_view name, bool variable = false);
    bool newField(int number, bool variable = false);

    bool newKey(KeyFlags flags, std::string_view title = {});

    /// Adds to the last key. By default the segment is the whole field, ordered as the field's type suggests.
    bool newSegment(DField& field, KeyType type = KeyType::String, KeyFlags flags = KeyFlags::Unique, int offset = 0,
                    int length = 0);

    /// The keys defined from now on are special ones.
    void appendKeys();

    /// Builds the structure and registers the table with the database. The name is "system name[:alias]".
    bool createInternal(std::string_view name, int pageSize = 0, int tailSize = 0);

    /// Defines and builds the structure as the data dictionary describes it.
    bool createStruct(std::string_view name, OpenFlags flags);

    [[nodiscard]] CreationBlock creationBlock() const;

    // Description.

    [[nodiscard]] TableKind getType() const { return kind_; }
    [[nodiscard]] std::string_view getTypeName() const;
    [[nodiscard]] const std::string& getSystemName() const { return systemName_; }
    [[nodiscard]] const std::string& getAliasName() const { return alias_; }
    [[nodiscard]] bool isMyName(std::string_view name) const { return name == alias_; }
    [[nodiscard]] const std::string& getFileName() const { return fileName_; }
    [[nodiscard]] const std::string& getPath() const { return path_; }
    [[nodiscard]] OpenFlags getOpenFlags() const { return openFlags_; }
    [[nodiscard]] DTableInfo getInfo() const;

    [[nodiscard]] bool getState(TableState bits) const { return (state_ | bits) == state_; }
    void setState(TableState bits, bool on) { state_ = on ? state_ | bits : without(state_, bits); }
    void setLockMode(LockMode mode);

    // Opening and closing.

    [[nodiscard]] bool isOpened() const { return opened_; }

    /// Opens a closed table again; true at once when it is open.
    bool resumeOpen(std::string_view owner = {});
    virtual bool reopen(OpenFlags flags, std::string_view owner = {}) = 0;
    virtual bool reopen(std::string_view fileName, std::string_view path, OpenFlags flags,
                        std::string_view owner = {}) = 0;

    /// Makes an empty file of the same structure, where the kind has files.
    virtual bool clone(std::string_view fileName, std::string_view path);

    /// False when it was not open.
    virtual bool close() = 0;

    // Fields.

    /// A name that the table lacks gets a free field, which is no part of the record, and status UnknownField.
    DField& field(std::string_view name);
    DField& field(int number);

    /// Null when the table lacks it.
    [[nodiscard]] DField* hasField(std::string_view name) const;
    [[nodiscard]] DField* hasField(int number) const;

    /// Adds a variable field to a built table, unless it is there already.
    DField& addField(std::string_view name);
    DField& addField(int number);
    DField& addField(const DFieldDef& definition);

    /// Only a variable field is ever removed.
    void delField(const DField& field);

    /// By its place among all fields, from 0; null beyond them.
    [[nodiscard]] DField* getField(int index) const;

    [[nodiscard]] std::vector<DField*> fields(FieldMask mask = FieldMask::Bound);

    /// The same fields one by one; null after the last. storeFind() keeps one level of such a walk.
    DField* getFirstField(FieldMask mask = FieldMask::Bound);
    DField* getNextField();
    void storeFind() { savedWalk_ = walk_; }
    void restoreFind() { walk_ = savedWalk_; }

    // The record buffer.

    void clear(FieldMask mask = FieldMask::Bound);
    void removeVar();

    /// Copies a value into the field of the same number or, if it has none, name.
    void assign(const DField& value);
    void assign(const VarList& values);

    /// Copies by field number, so the two tables should have one layout.
    void assign(DTable& other, FieldMask mask = FieldMask::Bound);

    /// Copies the fields whose names both tables have.
    void assignByName(DTable& other);
    [[nodiscard]] bool isEqual(DTable& other, FieldMask mask = FieldMask::Bound);

    void storeRecord() { storedRecord_ = recordImage(); }
    bool restoreRecord();
    [[nodiscard]] int getReadedLen() const { return readLength_; }

    // Changes. With `lock` the record is locked for the change and unlocked afterwards.

    /// The new record becomes the current one.
    virtual bool insertRecord(bool lock = true) = 0;
    virtual bool updateRecord(bool lock = true) = 0;

    /// No record is current afterwards, but getNext() and getPrev() go on from there.
    virtual bool deleteRecord(bool lock = true) = 0;

    virtual bool lockRecord(LockMode mode = LockMode::SingleNoWait) = 0;
    virtual bool unlockRecord() = 0;
    virtual bool unlockAllRecords() = 0;

    /// Keeps other users from appending. False for a kind that has no such lock.
    virtual bool lockWrite() { return false; }
    virtual bool unlockWrite() { return false; }

    // Moving, in the order of the current key. A move that fails leaves the position and the buffer as they were.

    [[nodiscard]] virtual int getRecNum() = 0;
    virtual bool getFirst() = 0;
    virtual bool getLast() = 0;
    virtual bool getPrev() = 0;
    virtual bool getNext() = 0;

    /// kNoPosition without a current record.
    [[nodiscard]] virtual Position getPos() = 0;
    virtual bool goToPos(Position position) = 0;

    /// What getPos() is to answer while a copy of that record is lent to the table; kNoPosition ends that.
    void setRelPos(Position position) { relativePosition_ = position; }

    /// Walks on to a record whose field has exactly that text; a miss ends on the last record.
    virtual bool findFirstRec(std::string_view fieldName, std::string_view value);
    virtual bool findNextRec(std::string_view fieldName, std::string_view value);

    // Keys.

    virtual bool setIndex(int key);
    bool setAppIndex(int specialKey) { return setIndex(specialKey + ordinaryKeyCount_.value_or(0)); }
    [[nodiscard]] int getIndex() const { return currentKey_; }
    [[nodiscard]] int getKeyCount() const { return static_cast<int>(keys_.size()); }
    [[nodiscard]] std::vector<std::string> getKeyNames() const;
    [[nodiscard]] int getSgmNum() const;

    /// Null when there is no such key.
    [[nodiscard]] const TableKey* getKeySpec(int key) const;

    /// The number of the key's first segment among those of all keys, or -1.
    [[nodiscard]] int getKeySeg(int key);

    /// The current key's length, at most 255, and its bytes in the record buffer.
    [[nodiscard]] int getLenKey() const;
    [[nodiscard]] std::string getBufKey() const;

    // The nearest record whose key is equal to, greater or less than the one in the record buffer.
    virtual bool getEQ() = 0;
    virtual bool getGR() = 0;
    virtual bool getGE() = 0;
    virtual bool getLS() = 0;
    virtual bool getLE() = 0;

    // Filters. Only the moves named ...Filter obey them.

    /// An empty text removes the filter; one that does not parse changes nothing. See filter_parser.h.
    virtual bool setFilter(std::string_view text, FilterSlot slot);
    virtual bool setFilter(Condition condition, FilterSlot slot);
    virtual void delFilter(FilterSlot slot);
    virtual void delFilter();

    /// Suspends both filters, but not the callback, until filterOn() or the next setFilter().
    void filterOff() { filtering_ = false; }
    void filterOn() { filtering_ = true; }

    /// Null when not set or suspended.
    [[nodiscard]] const DAtom* getFilter(FilterSlot slot) const;
    [[nodiscard]] Condition copyFilter(FilterSlot slot) const;

    /// Returns the previous callback; an empty one removes it.
    FilterCallback setFilterHandle(FilterCallback callback);

    /// Whether the callback accepts the current record.
    [[nodiscard]] virtual bool userControl();

    /// Whether both filters and the callback do.
    [[nodiscard]] virtual bool filterResult();

    virtual bool getFirstFilter();
    virtual bool getLastFilter();
    virtual bool getNextFilter();
    virtual bool getPrevFilter();

    /// Filter 1 alone, for a kind that can do better than test each record. The first two follow getFirst() and
    /// getLast(), and may move on.
    virtual FilterMatch getFirstExtd();
    virtual FilterMatch getLastExtd();
    virtual bool getNextExtd();
    virtual bool getPrevExtd();

    // Saved states.

    /// False when 16 are saved already.
    bool pushState(StateParts parts);
    bool popState();

    /// Drops that many without restoring them; all for a negative count.
    void clearState(int count = -1);

    void storeState(DState& state, StateParts parts);

    /// StateParts::None stands for all that was saved.
    bool restoreState(const DState& state, StateParts parts = StateParts::None);

protected:
    explicit DTable(TableKind kind = TableKind::Abstract);

    /// Set the status, and return what an operation with that status does.
    bool succeed() { return report(TableStatus::Ok); }
    bool report(TableStatus status) { return (status_ = status) == TableStatus::Ok; }

    /// Adds the kind's own flag. Fixed and private tables are shared, so they are never read-only or exclusive.
    void setOpenFlags(OpenFlags flags);
    [[nodiscard]] bool isReadOnly() const { return hasAny(openFlags_, OpenFlags::ReadOnly); }
    [[nodiscard]] bool isReadOnlyByDictionary() const { return readOnlyMark_; }

    void setLocation(std::string_view fileName, std::string_view path);
    [[nodiscard]] int lockBias() const { return lockBias_; }
    [[nodiscard]] Position relativePosition() const { return relativePosition_; }
    void setOpened(bool opened) { opened_ = opened; }
    void setReadLength(int length) { readLength_ = length; }
    void setCurrentKey(int key) { currentKey_ = key; }

    /// What getPos() answers, given the current record's position or kNoPosition.
    Position reportPosition(Position current);

private:
    struct FieldWalk {
        int index = -1;
        FieldMask mask = FieldMask::Bound;
    };
    using Move = bool (DTable::*)();

    bool newKnownField(const std::optional<DFieldDef>& known, bool variable);
    bool defineKeys(std::span<const KeyDescription> keys);
    bool layOutRecord(int tailSize);
    DField& appendField(const DFieldDef& definition);
    DField& addLookedUp(std::string_view name, int number, bool intoTail);
    DField& addUnlessPresent(DField* present, std::string_view name, int number);
    DField& counterpartOf(const DField& foreign);
    DField* getRealField(int index, FieldMask mask);
    DField* advance(FieldWalk& walk);
    [[nodiscard]] bool matches(const DField& field, FieldMask mask) const;
    bool seekText(std::string_view fieldName, std::string_view value);
    bool enterFiltered(FilterMatch first, Move onward);
    bool moveFiltered(Move plain, Move extended);
    bool moveToFirstFilter(Move plain);
    [[nodiscard]] bool passesRest();

    TableKind kind_;
    TableStatus status_ = TableStatus::Ok;
    OpenFlags openFlags_ = OpenFlags::None;
    TableState state_ = TableState::None;
    std::string systemName_;
    std::string alias_;
    std::string fileName_;
    std::string path_;
    int pageSize_ = 0;
    int lockBias_ = 0;
    bool built_ = false;
    bool opened_ = false;
    bool readOnlyMark_ = false;

    std::vector<std::unique_ptr<DField>> fields_;
    int definedFieldCount_ = 0;  // those of newField() come first, and only they make up the record
    FieldWalk walk_;
    FieldWalk savedWalk_;
    std::string storedRecord_;
    int readLength_ = 0;
    Position relativePosition_ = kNoPosition;

    std::vector<TableKey> keys_;
    std::optional<int> ordinaryKeyCount_;  // set once the special keys begin
    int currentKey_ = -1;

    std::array<Condition, 2> filters_;
    bool filtering_ = false;
    FilterCallback callback_;
    std::vector<DState> states_;
};

}  // namespace core
