#pragma once

#include "account/rights.h"

namespace wxf {

using account::Right;

/// Whether the user is told why nothing was done.
enum class Refusal { Silent = 0, Show = 1 };

/// True for an administrator, and for a user who has any one of the rights.
[[nodiscard]] bool checkRights(Right anyOf, Refusal refusal);

}  // namespace wxf
