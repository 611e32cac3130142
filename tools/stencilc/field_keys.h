#pragma once

#include "kernel/report/compiled_form.h"
#include "tools/stencilc/scanner.h"

namespace stencilc {

enum class FieldKind { Text, Format, Placeholder };

/// Reads the keys of a field, such as "/10/r", and its closing "@".
[[nodiscard]] core::sds::FieldStyle readFieldKeys(Scanner& scanner, FieldKind kind, bool pageHasWidth);

}  // namespace stencilc
