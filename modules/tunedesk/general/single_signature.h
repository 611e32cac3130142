#pragma once

// Whether outgoing documents need the first signature only (STAT 8 in the user's qtype.dat) or both (STAT 12).

namespace tunedesk {

/// True when any type needs the first signature only.
[[nodiscard]] bool usesSingleSignature();

/// Switches every type of the other kind, and leaves all other lines as they are. Shows its failure.
[[nodiscard]] bool setSingleSignature(bool single);

}  // namespace tunedesk
