#pragma once

#include "contracts/document_lists.h"

namespace linkdesk {

// The same two as docdesk's.
EXPORTED contracts::Color _Make_RGB(int red, int green, int blue);
EXPORTED contracts::Color _DOS_To_RGB(int number);

}  // namespace linkdesk
