#pragma once

// An answer changes keys, certificates and settings, so it must come from the bank. A file that no crypto module
// decoded, or one that its module marked as not signed by the bank, is acted upon only on the user's word.

#include <string>
#include <string_view>

namespace enrolreply {

struct AnswerOrigin {
    bool decodedByModule = false;
    bool signedByBank = false;  ///< the module did not mark it
    std::string comment;        ///< of its queue row, cp866
};

/// Of a received file in a folder, by its queue row in the incoming queue when it is there.
[[nodiscard]] AnswerOrigin originOf(std::string_view folder, std::string_view fileName, std::string_view comment);

/// Whether the text ends with the mark that a decoding run puts behind a document the bank did not sign.
[[nodiscard]] bool endsWithForeignMark(std::string_view text);

/// True at once for an answer decoded and found signed by the bank; otherwise the user is asked.
[[nodiscard]] bool acceptOrigin(const AnswerOrigin& origin);

}  // namespace enrolreply
