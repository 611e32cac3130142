#pragma once

#include "documents/printing/zovuzovo/form.h"

#include <functional>
#include <optional>

namespace docdesk {

/// Gives the text of a form file by the name that the caller or an include statement uses; nothing when there is none.
using FormReader = std::function<std::optional<std::string>(std::string_view name)>;

struct Translation {
    std::optional<RF_Form> form;

    /// The message for the user, with file, line and position. An unreadable form file and a second header fail
    /// without one.
    std::string error;
};

[[nodiscard]] Translation translateForm(std::string_view fileName, const FormReader& read);

}  // namespace docdesk
