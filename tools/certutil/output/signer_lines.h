#pragma once

// What certutil prints for a verified file: one line per signer whose signature holds and whose certificate is
// trusted, "Signer: " followed by the certificate's subject in "/C=../CN=.." form, UTF-8. Other lines say other
// things and are never taken for signers.

#include <string>
#include <string_view>
#include <vector>

namespace certutil {

inline constexpr std::string_view kSignerPrefix = "Signer: ";

/// Control characters of the subject become '?', so that no certificate can print a line of its own.
[[nodiscard]] std::string printable(std::string_view text);

[[nodiscard]] std::string signerLine(std::string_view subjectUtf8);

/// The subjects of every signer line of an output, in order; a line counts only whole, with CR LF or LF.
[[nodiscard]] std::vector<std::string> signerSubjects(std::string_view output);

/// Whether a signer line names exactly this subject: a longer subject that contains it does not.
[[nodiscard]] bool signedBy(std::string_view output, std::string_view subjectUtf8);

}  // namespace certutil
