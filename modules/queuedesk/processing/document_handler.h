#pragma once

#include "contracts/document_type.h"

namespace queuedesk {

/// Hands the decoded document on which the table stands to its type's processing library or script, and says what
/// is to become of it. A document that could not be handed over is kept, and the reason shown.
[[nodiscard]] contracts::ProcessResult runHandler(core::DTable& answers);

}  // namespace queuedesk
