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

// These two give nothing when the header is not as they need it.

[[nodiscard]] std::optional<std::string> withRefusal(std::string bytes, std::string reason);

/// Whether the first line carries a reason for refusal behind the type's name or the last signer. Never in the
/// encoded form, where nothing tells a reason from another line.
[[nodiscard]] bool hasRefusal(std::string_view bytes, std::string_view typeName);
[[nodiscard]] std::optional<std::string> withoutRefusal(std::string bytes, std::string_view typeName);

}  // namespace acceptdesk
