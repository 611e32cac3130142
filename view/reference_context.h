#pragma once

// What the field references share with the view session. Private to the library.

#include "view/form.h"

#include <optional>
#include <string_view>

namespace wxf {

inline constexpr std::string_view kCommentName = "WXF_Rem";

/// The form whose multi-record sections follow the current record of its main section.
struct LinkedSections {
    WXF* form = nullptr;
    core::SimpleSection* mainSection = nullptr;
};

[[nodiscard]] LinkedSections& linkedSections();

/// "&name" or "&field=name".
struct CounterReference {
    [[nodiscard]] static std::optional<CounterReference> parse(std::string_view reference);

    /// The field in which a record notes the full name of the counter that numbered it.
    [[nodiscard]] std::string noteField() const { return name + "[]"; }

    std::string name;
    std::string suffixField;
};

}  // namespace wxf
