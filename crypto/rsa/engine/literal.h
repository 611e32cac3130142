#pragma once

// The innermost packet of a message, which holds the document itself.

#include "crypto/rsa/engine/protocol.h"
#include "crypto/rsa/engine/source.h"

namespace rsa {

enum class LiteralMode : char { Binary = 'b', Text = 't', Local = 'l' };

/// What goes in front of the file's bytes to make a message of them: nothing, when they look like one already.
[[nodiscard]] std::string literalHeadFor(const Source& file, Protocol& protocol);

/// Wraps any file in a literal packet. Text is taken to be in code page 850. False when the file cannot be read.
[[nodiscard]] bool makeLiteral(const Source& file, LiteralMode mode, const Sink& output, Protocol& protocol);

struct LiteralHead {
    LiteralMode mode;  ///< as it was read, which may be none of the modes
    std::string name;
};

/// Reads up to the data of the next packet, and leaves only that to be read. Nothing when it is cut short.
[[nodiscard]] std::optional<LiteralHead> enterLiteral(Source& source);

[[nodiscard]] bool isKnown(LiteralMode mode);

/// Writes the data out. Text travels in ISO 8859-1, and comes out in code page 850 with CR LF line ends.
[[nodiscard]] bool copyLiteralData(const Source& data, LiteralMode mode, const Sink& output);

}  // namespace rsa
