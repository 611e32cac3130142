#pragma once

// The saved filters and the archive register are lists of one shape: NUM, NAME and one more text, behind a first row
// that gets no entry of its own. Every other row is a child in the entry tree, named "<screen>@<NUM>".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class DTable;
}

namespace queuedesk {

inline constexpr int kLongestListName = 64;

struct NamedRow {
    std::string number;
    std::string name;
};

[[nodiscard]] std::string childEntryName(std::string_view screen, std::string_view number);

/// What precedes the "@", or the whole name.
[[nodiscard]] std::string_view screenOfEntry(std::string_view entryName);

/// What follows the "@"; nothing for any other entry.
[[nodiscard]] std::optional<std::string> numberOfEntry(std::string_view entryName);

[[nodiscard]] std::vector<NamedRow> namedRows(core::DTable& list);

/// Puts the list on the row of a child entry.
[[nodiscard]] bool findRowOfEntry(core::DTable& list, std::string_view entryName);

/// Appends a row under the next number. A failure is shown.
std::optional<NamedRow> appendNamedRow(core::DTable& list, std::string_view name, std::string_view column,
                                       std::string_view text);

/// Change the row of a child entry. A failure is shown; a row that is gone already counts as deleted.
bool renameRowOfEntry(core::DTable& list, std::string_view entryName, std::string_view name);
bool deleteRowOfEntry(core::DTable& list, std::string_view entryName);

}  // namespace queuedesk
