#pragma once

#include "kernel/data/tables/dbase/dbf_table.h"

#include <memory>
#include <span>

namespace account {

struct Column {
    std::string_view name;
    int width = 0;
};

/// The field of an extra table that holds a record's position in the dBASE file.
inline constexpr std::string_view kPositionField = "$POS";

/// A dBASE table of character fields that can be walked in the order of a second table, such as a sorted or filtered
/// list of its positions. While one is attached, the count and the positions are that table's.
class ExtDBFTable : public core::DBFTable {
public:
    /// Opens the file, or creates it; ask isOpened().
    ExtDBFTable(std::string_view name, std::span<const Column> columns, std::string_view fileName,
                std::string_view folder);

    /// Null when none is attached.
    [[nodiscard]] core::DTable* extTable() const { return extra_.get(); }

    [[nodiscard]] int getRecNum() override;
    bool getFirst() override;
    bool getLast() override;
    bool getPrev() override;
    bool getNext() override;
    [[nodiscard]] core::Position getPos() override;
    bool goToPos(core::Position position) override;

    /// Deletes the extra table's current record too, if that names this row.
    bool deleteRecord(bool lock = true) override;

    /// Drops the extra table.
    bool close() override;

protected:
    /// Defined, but not built yet.
    explicit ExtDBFTable(std::span<const Column> columns);

private:
    friend void setExtTable(ExtDBFTable& table, std::unique_ptr<core::DTable> extra);

    using ExtraMove = std::function<bool(DTable&)>;

    [[nodiscard]] core::Position listedPosition() const;
    bool follow(const ExtraMove& move, const ExtraMove& onward = {});

    std::unique_ptr<core::DTable> extra_;
};

/// Replaces the extra table; null detaches it.
void setExtTable(ExtDBFTable& table, std::unique_ptr<core::DTable> extra);

/// Assigns to a field in the record buffer of the extra table, if there is one.
void setExtField(ExtDBFTable& table, std::string_view name, std::string_view text);

}  // namespace account
