#pragma once

#include "formplayer/file/component.h"

namespace formdesk {

/// Reads one stream and removes it from the front of `bytes`. Throws FormError.
[[nodiscard]] Component readComponentStream(std::string_view& bytes);

/// Throws FormError for a name that is empty or longer than 255 bytes.
[[nodiscard]] std::string writeComponentStream(const Component& root);

/// The windowed controls that lie directly on a form, each with the tag, as a list for a form designer.
[[nodiscard]] std::string WriteControls(const Component& form, std::uint32_t tag);

}  // namespace formdesk
