#pragma once

// Between the text of a form and its file; see docs/formats/form-file.md. Both throw formdesk::FormError.

#include "formplayer/file/component.h"

namespace formc {

/// The bytes of the .sdm file for a UTF-8 source. What compiles, the form player loads whole.
[[nodiscard]] std::string compileForm(std::string_view source);

/// A source that compiles to the same form. Classes and properties are not checked, so that a refused file can be read.
[[nodiscard]] std::string dumpForm(std::string_view bytes);

}  // namespace formc
