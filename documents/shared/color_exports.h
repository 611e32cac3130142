#pragma once

// The colour exports of the document lists' contract, which docdesk and linkdesk both make.

#include "contracts/document_lists.h"
#include "kernel/data/binding/export.h"

namespace colors {

EXPORTED contracts::Color _DOS_To_RGB(int number);
EXPORTED contracts::Color _Make_RGB(int red, int green, int blue);

}  // namespace colors
