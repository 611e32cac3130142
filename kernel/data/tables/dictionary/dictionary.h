#pragma once

// The data dictionary: the folder of record files that describes every table the kernel can open by name.

#include "kernel/data/tables/database/record_manager.h"
#include "kernel/data/tables/dictionary/dictionary_files.h"

namespace core {

/// The place of an enumeration walk.
struct DEnumDef {
    const DField* field = nullptr;  ///< Not owned.
    std::string text;
    std::int16_t value = 0;
};

/// An enumeration text, or "---" when the value has none.
struct EnumText {
    std::string text;
    bool known = false;
};

/// Where a named table keeps its records by default.
struct TableLocation {
    TableStatus status = TableStatus::Ok;
    std::string fileName;
    std::string folder;
};

/// Opens every file of the dictionary in `folder` read-only, or none: status() tells which.
class Dictionary final : public DataDictionary {
public:
    explicit Dictionary(std::string_view folder);
    ~Dictionary() override;

    [[nodiscard]] TableStatus status() const override { return status_; }

    [[nodiscard]] std::optional<DFieldDef> getFieldDef(int number) override;
    [[nodiscard]] std::optional<DFieldDef> getFieldDef(std::string_view name) override;
    [[nodiscard]] std::optional<TableDescription> describe(std::string_view systemName) override;

    /// Writes a new field with the number after the last one. The kernel opens the dictionary read-only, so the record
    /// manager refuses it there.
    bool registerField(const DFieldDef& definition);

    [[nodiscard]] bool hasEnum(const DField& field);
    [[nodiscard]] int getEnumCount(const DField& field);
    bool getFirstEnum(const DField& field, DEnumDef& cursor);
    bool getNextEnum(DEnumDef& cursor);

    /// The whole text for a negative length, else at most that many characters.
    [[nodiscard]] EnumText getEnumValue(int number, int value, int length = -1);

    [[nodiscard]] TableLocation getTableLocation(std::string_view name);

    [[nodiscard]] fileDefinition2* fileDB() const { return files_.files.get(); }
    [[nodiscard]] fieldDefinition2* fieldDB() const { return files_.fields.get(); }
    [[nodiscard]] TableDefinition2* tableDB() const { return files_.structures.get(); }
    [[nodiscard]] keysDefinition2* keysDB(bool special) const { return files_.keys[special].get(); }
    [[nodiscard]] segsDefinition2* segsDB(bool special) const { return files_.segments[special].get(); }
    [[nodiscard]] enumDefinition2* enumDB() const { return files_.enumerations.get(); }
    [[nodiscard]] attribDefinition2* attribDB() const { return files_.attributes.get(); }

    /// The status of the last search of the field registry or the enumerations.
    [[nodiscard]] TableStatus lastStatus() const { return lastStatus_; }

private:
    template <class Table, class... Arguments>
    bool openFile(std::unique_ptr<Table>& table, Arguments&&... arguments);
    bool checkVersion();
    template <class Key>
    bool findField(const Key& key);
    void cacheField();
    [[nodiscard]] DFieldDef cachedDefinition();
    [[nodiscard]] std::vector<KeyDescription> createKeys(bool special, int keyID);
    [[nodiscard]] std::vector<SegmentDescription> segmentsOf(bool special, int keyID, int keyNum);

    TableStatus status_ = TableStatus::Ok;
    TableStatus lastStatus_ = TableStatus::Ok;
    DictionaryFiles files_;
    std::unique_ptr<enumCash2> enumCache_;
    std::unique_ptr<fieldCash2> fieldCache_;
};

/// The database's dictionary, or null.
[[nodiscard]] Dictionary* theDictionary();

// The process-wide doors to the database's dictionary. Without one, fields are not registered (DBStatus() is
// NoDatabase), enumerations are empty and locations unknown.

bool registerField(const DFieldDef& definition);
[[nodiscard]] bool hasEnum(const DField* field);
[[nodiscard]] int getEnumCount(const DField* field);
bool getFirstEnum(const DField* field, DEnumDef& cursor);
bool getNextEnum(DEnumDef& cursor);
[[nodiscard]] EnumText getEnumValue(const DField* field, int length = -1);
[[nodiscard]] EnumText getEnumValue(int number, int value, int length = -1);
[[nodiscard]] TableLocation getTableLocation(std::string_view name);
[[nodiscard]] enumDefinition2* enumDB();
[[nodiscard]] attribDefinition2* attribDB();

}  // namespace core
