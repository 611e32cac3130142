#pragma once

// The small language in which forms, templates and scripts name values; see docs/formats/field-references.md.

#include "view/form.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace wxf {

/// The offset that means the section's last record.
inline constexpr int kLastRecord = std::numeric_limits<int>::max();

/// Reads a reference against the section's current record plus the offset. Nothing when it names what does not exist.
/// The task and the section may be null.
[[nodiscard]] std::optional<std::string> getField(core::SimpleTask* task, core::SimpleSection* section,
                                                  std::string_view reference, int offset = 0);

/// False when the reference cannot be written or names what does not exist. `stored` receives the whole value as it
/// was written, which for "name#n" is more than the text.
bool setField(core::SimpleTask* task, core::SimpleRecord* record, std::string_view reference, std::string_view text,
              std::string* stored = nullptr);

/// Part n, from 0, of a text whose parts are separated by backslashes.
[[nodiscard]] std::string getFieldPart(std::string_view text, int n);

/// Whether two values are equal, "0" being the same as an empty one.
[[nodiscard]] bool checkCond(std::string_view left, std::string_view right);

/// Names the form whose multi-record sections follow the main section's current record. Both may be null.
WXF* setWXF(WXF* form, core::SimpleSection* mainSection);

/// Expands a comment template: "#name#" is a field of the record, "#+name#" its sum over the section, and
/// "#_REC_CNT_#" the number of records.
[[nodiscard]] std::string makeComm(core::SimpleSection& section, core::SimpleRecord& record, std::string_view pattern);

}  // namespace wxf
