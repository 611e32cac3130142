#pragma once

// The wrapper in which a document travels for acceptance (docs/formats/acceptance-request.md). `typeName` is the
// TNAME of its type.

#include <optional>
#include <string>
#include <string_view>

namespace acceptdesk {

struct Unwrapped {
    std::string sign1;
    std::string sign2;
    std::string document;
};

/// Whether it starts as one of the forms of a request.
[[nodiscard]] bool isRequest(std::string_view bytes);

/// Nothing when it is no request or holds no document.
[[nodiscard]] std::optional<Unwrapped> unwrap(std::string_view bytes, std::string_view typeName);

// These give nothing when the header is not as they need it.

[[nodiscard]] std::optional<std::string> withRefusal(std::string bytes, std::string reason);

/// Whether the text carries a reason for refusal: in the first line behind the type's name or the last signer, or in
/// the encoded form as the line between the first one and the block, which in a request follows the first line.
[[nodiscard]] bool hasRefusal(std::string_view bytes, std::string_view typeName);

/// The text as a refusal for the reason given; one that carries a reason already is not given a second.
[[nodiscard]] std::optional<std::string> asRefusal(std::string bytes, std::string_view typeName, std::string reason);

/// The text without its reason for refusal; one that carries none is given back as it reads.
[[nodiscard]] std::optional<std::string> withoutRefusal(std::string bytes, std::string_view typeName);

}  // namespace acceptdesk
