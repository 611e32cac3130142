#pragma once

// The texts of a report form, taken apart and checked once, when the form is opened.
// Every function here throws sds::Damaged.

#include "kernel/report/field_text.h"

#include <variant>

namespace core {

struct Placeholder {
    FieldText textBefore;
    sds::FieldStyle style;
};

struct FormatText {
    std::vector<Placeholder> placeholders;
    FieldText ending;
};

struct TVar {
    std::string value;                 ///< Of a format, the text after its last placeholder.
    std::optional<FormatText> format;  ///< Only a composite variable has one.
    std::size_t progress = 0;          ///< How much of the value continuing fields have printed.
};

struct FieldReference {
    std::uint16_t variable = 0;
    sds::FieldStyle style;
    std::vector<std::uint16_t> arguments;  ///< One for each placeholder of a composite variable.
};

struct PageBreak {};

struct ScriptCall {
    int entry = 0;
};

using ReportText = std::vector<std::variant<std::string, FieldReference, PageBreak, ScriptCall>>;

/// Nothing for sds::kNone.
[[nodiscard]] std::optional<std::string> readPlainText(std::string_view data, sds::Offset offset);

[[nodiscard]] std::vector<TVar> readVariables(const sds::CompiledReportForm& form);
[[nodiscard]] ReportText readPart(std::string_view data, const sds::Section& section, sds::PartKind kind,
                                  const std::vector<TVar>& variables);
[[nodiscard]] FieldReference readPageLine(const sds::CompiledReportForm& form, const std::vector<TVar>& variables);

}  // namespace core
