#pragma once

// The files of the data dictionary, each a record file of fixed records whose layout is fixed here, and the two
// memory tables that cache what was looked up. docs/formats/data-dictionary.md describes the files.

#include "kernel/data/tables/btrieve/btrieve_table.h"
#include "kernel/data/tables/memory/memory_table.h"

#include <map>
#include <tuple>

namespace core {

/// How the kernel opens a dictionary file: shared by all sessions, read-only.
inline constexpr OpenFlags kDictionaryFlags = OpenFlags::Fixed | OpenFlags::ObeyDictionary;

/// How the tools that write a dictionary make its files: empty, and for this process alone.
inline constexpr OpenFlags kNewDictionaryFlags = OpenFlags::CreateAnew | OpenFlags::Exclusive;

struct DictionaryField {
    std::string_view name;
    int textSize = 0;  ///< 0 for a 16-bit number.
};

struct DictionaryKey {
    bool duplicates = false;
    std::string_view title;
    std::vector<std::string_view> segments;
};

/// A dictionary file, or a cache, as a table of the database.
struct DictionaryLayout {
    std::string_view registryName;
    std::string_view fileName;
    int pageSize = 0;
    std::vector<DictionaryField> fields;
    std::vector<DictionaryKey> keys;
};

/// Defines the layout's fields and keys in a table that is not built yet.
void defineLayout(DTable& table, const DictionaryLayout& layout);

/// Selects the key and sets the fields of its first segments, in order.
template <class... Values>
void selectKey(DTable& table, int key, const Values&... values)
{
    table.setIndex(key);
    const TableKey* selected = table.getKeySpec(key);
    int segment = 0;
    (void(*selected->segments[segment++].field = values), ...);
}

/// A file of the dictionary in `folder`. Ask isReady().
class DictionaryFile : public BtrieveTable {
public:
    DictionaryFile(const DictionaryLayout& layout, std::string_view folder, OpenFlags flags,
                   bool dictionaryMark = true);

protected:
    template <class... Values>
    void selectKey(int key, const Values&... values)
    {
        core::selectKey(*this, key, values...);
    }
};

/// "_files.ddf": a record for each table that can be opened by name.
class fileDefinition2 : public DictionaryFile {
public:
    explicit fileDefinition2(std::string_view folder, OpenFlags flags = kDictionaryFlags);
    void formKeyBuf(int entry) { selectKey(0, entry); }
    void formKeyBuf(std::string_view tableName) { selectKey(1, tableName); }
    void formParentID(int parent) { selectKey(2, parent); }
};

/// "_fields.ddf", the field registry.
class fieldDefinition2 : public DictionaryFile {
public:
    explicit fieldDefinition2(std::string_view folder, OpenFlags flags = kDictionaryFlags);

    /// Key 0 by FieldID or key 2 by ParentID; other keys change nothing.
    void formKeyBuf(int key, int value);
    void formKeyBuf(std::string_view fieldName) { selectKey(1, fieldName); }
};

/// "_tbls.ddf": which fields a structure has, in which order. Structures read once are answered from memory.
class TableDefinition2 : public DictionaryFile {
public:
    static constexpr int kVersionTable = 0;
    static constexpr int kVersion = 201;

    explicit TableDefinition2(std::string_view folder, OpenFlags flags = kDictionaryFlags);
    void formKeyBuf(int tableID) { selectKey(0, tableID); }
    void formKeyBuf(int tableID, int varPart, int fieldNum) { selectKey(1, tableID, varPart, fieldNum); }
    void formFieldID(int fieldID) { selectKey(3, fieldID); }

    /// The fields of a structure in the order of key 1, each in the record buffer; false, with status
    /// EndOfTable, after the last.
    bool findFirst(int tableID);
    bool findNext(int tableID);

    /// How many times a structure was read from the file rather than from memory.
    [[nodiscard]] int fileSearches() const { return fileSearches_; }

private:
    using Place = std::tuple<int, int, int>;  // TableID, VarPart, FieldNum
    bool answer(int tableID);

    std::map<Place, int> fieldIDs_;
    std::map<int, bool> complete_;
    std::map<Place, int>::const_iterator next_ = fieldIDs_.end();
    int fileSearches_ = 0;
};

/// "_keys.ddf" and "_sp_keys.ddf": the keys of each key set.
class keysDefinition2 : public DictionaryFile {
public:
    keysDefinition2(bool special, std::string_view folder, OpenFlags flags = kDictionaryFlags);
    void formKeyBuf(int keyID, int keyNum) { selectKey(0, keyID, keyNum); }
    void formKeyBuf(int keyID) { selectKey(1, keyID); }
};

/// "_segs.ddf" and "_sp_segs.ddf": the segments of each key. Keys read once are answered from memory.
class segsDefinition2 : public DictionaryFile {
public:
    segsDefinition2(bool special, std::string_view folder, OpenFlags flags = kDictionaryFlags);
    void formKeyBuf(int keyID, int keyNum, int segNum) { selectKey(0, keyID, keyNum, segNum); }
    void formKeyBuf(int keyID, int keyNum) { selectKey(1, keyID, keyNum); }
    void formFieldID(int keyID, int fieldID) { selectKey(2, keyID, fieldID); }

    /// The segments of a key in SegNum order, each in the record buffer; false, with status EndOfTable, after the
    /// last.
    bool findFirst(int keyID, int keyNum);
    bool findNext(int keyID, int keyNum);

    [[nodiscard]] int fileSearches() const { return fileSearches_; }

private:
    struct Segment {
        int type, flags, fieldID, offset, length;
    };
    using Place = std::tuple<int, int, int>;  // KeyID, KeyNum, SegNum
    bool answer(int keyID, int keyNum);

    std::map<Place, Segment> segments_;
    std::map<std::pair<int, int>, bool> complete_;
    std::map<Place, Segment>::const_iterator next_ = segments_.end();
    int fileSearches_ = 0;
};

/// "_enums.ddf": the texts of enumerated values.
class enumDefinition2 : public DictionaryFile {
public:
    explicit enumDefinition2(std::string_view folder, OpenFlags flags = kDictionaryFlags);
    void formKeyBuf(int fieldID) { selectKey(0, fieldID); }
    void formKeyBuf(int fieldID, int value) { selectKey(1, fieldID, value); }
};

/// "_attribs.ddf", which the kernel hands out but does not read.
class attribDefinition2 : public DictionaryFile {
public:
    explicit attribDefinition2(std::string_view folder, OpenFlags flags = kDictionaryFlags);
    void formKeyBuf(int fieldID, int value) { selectKey(0, fieldID, value); }
};

/// "_classes.ddf", made when missing and never marked read-only.
class classDefinition2 : public DictionaryFile {
public:
    explicit classDefinition2(std::string_view folder,
                              OpenFlags flags = OpenFlags::Fixed | OpenFlags::CreateIfMissing | OpenFlags::ReadWrite);
    void formKeyBuf(int classID) { selectKey(0, classID); }
};

/// "_inverts.ddf".
class invertDefinition2 : public DictionaryFile {
public:
    explicit invertDefinition2(std::string_view folder, OpenFlags flags = kDictionaryFlags);
    void formKeyBuf(int fieldIDExp) { selectKey(0, fieldIDExp); }

    /// Kind 1, 2 or 3 selects that key, by TableIDImp and its second field; other kinds change nothing.
    void formKeyBuf(int kind, int tableIDImp, int second);
};

/// The field definitions looked up so far.
class fieldCash2 : public MemoryTable {
public:
    fieldCash2();
    void formKeyBuf(int fieldID) { selectKey(*this, 0, fieldID); }
    void formKeyBuf(std::string_view fieldName) { selectKey(*this, 1, fieldName); }
};

/// The enumeration texts looked up so far.
class enumCash2 : public MemoryTable {
public:
    enumCash2();
    void formKeyBuf(int fieldID, int value) { selectKey(*this, 0, fieldID, value); }
    void formKeyBuf(int fieldID) { selectKey(*this, 1, fieldID); }
};

/// The files that the database reads, each null until it is opened.
struct DictionaryFiles {
    std::unique_ptr<TableDefinition2> structures;
    std::unique_ptr<fieldDefinition2> fields;
    std::unique_ptr<fileDefinition2> files;
    std::unique_ptr<keysDefinition2> keys[2];  ///< Normal, special.
    std::unique_ptr<segsDefinition2> segments[2];
    std::unique_ptr<enumDefinition2> enumerations;
    std::unique_ptr<attribDefinition2> attributes;
};

// The names under which the database registers them.
[[nodiscard]] std::string_view getFileDefName2();
[[nodiscard]] std::string_view getFieldDefName2();
[[nodiscard]] std::string_view getTableDefName2();
[[nodiscard]] std::string_view getKeysDefName2(bool special);
[[nodiscard]] std::string_view getSegsDefName2(bool special);
[[nodiscard]] std::string_view getEnumDefName2();
[[nodiscard]] std::string_view getAttrDefName2();
[[nodiscard]] std::string_view getEnumCashName2();
[[nodiscard]] std::string_view getClassDefName2();
[[nodiscard]] std::string_view getInvertDefName2();
[[nodiscard]] std::string_view getFieldCashName2();

}  // namespace core
