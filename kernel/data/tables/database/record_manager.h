#pragma once

// What the database needs from the kind of table that lives in record files and is described by a data dictionary.

#include "kernel/data/tables/table_key.h"
#include "kernel/data/tables/table_status.h"

#include <memory>
#include <optional>

namespace core {

class DTable;

struct SegmentDescription {
    int fieldNumber = 0;
    KeyType type = KeyType::String;
    KeyFlags flags = KeyFlags::Unique;
    int offset = 0;
    int length = 0;
};

struct KeyDescription {
    KeyFlags flags = KeyFlags::Unique;
    std::string title;
    std::vector<SegmentDescription> segments;
};

struct TableDescription {
    struct Field {
        int number = 0;
        bool variable = false;
    };

    std::vector<Field> fields;
    std::vector<KeyDescription> keys;
    std::vector<KeyDescription> specialKeys;
    std::string fileName;
    std::string folder;
    int pageSize = 0;
    int tailSize = 0;
    bool readOnly = false;
};

class DataDictionary {
public:
    virtual ~DataDictionary() = default;

    /// Ok when it opened.
    [[nodiscard]] virtual TableStatus status() const = 0;

    [[nodiscard]] virtual std::optional<DFieldDef> getFieldDef(int number) = 0;
    [[nodiscard]] virtual std::optional<DFieldDef> getFieldDef(std::string_view name) = 0;
    [[nodiscard]] virtual std::optional<TableDescription> describe(std::string_view systemName) = 0;
};

/// The arguments of openTable().
struct TableRequest {
    std::string_view name;
    OpenFlags flags = OpenFlags::None;
    std::string_view fileName;
    std::string_view folder;
    std::string_view owner;
};

class RecordManager {
public:
    virtual ~RecordManager() = default;

    /// Neither is ever null: the object tells whether it opened, and why not.
    [[nodiscard]] virtual std::unique_ptr<DataDictionary> openDictionary(std::string_view folder) = 0;
    [[nodiscard]] virtual std::unique_ptr<DTable> openTable(const TableRequest& request) = 0;

    virtual TableStatus beginTransaction() = 0;
    virtual TableStatus endTransaction() = 0;
    virtual TableStatus abortTransaction() = 0;

    /// Releases whatever it holds for this process.
    virtual TableStatus reset() = 0;
};

/// Without a manager, dictionaries and record files fail to open with NoDatabase, and transactions cover nothing.
/// It must stay alive until it is replaced by null.
void setRecordManager(RecordManager* manager);
[[nodiscard]] RecordManager* recordManager();

}  // namespace core
