#pragma once

// The registration-request message that goes to the bank's administrator with a certificate request, and the letter
// that carries both. Texts are cp1251, lines end in CR LF.

#include "platform/os/encoding.h"

#include <optional>
#include <string>

namespace providers {

struct RequestedSignature {
    WinText uid;  ///< a GUID in braces
    WinText uniqueName;
    std::string fileName;  ///< of the request, without a folder
    WinText subUnitCode;
    WinText passportNumber;
    WinText issued;
    WinText issueDate;
    WinText note;
};

struct RegistrationRequest {
    std::string type = "ADD_CERTIFICATE_REQ";
    WinText login;  ///< "aaa" when empty
    RequestedSignature signature;
    WinText organization;
    int signNumber = 1;  ///< 1 first signature, 2 second, 3 operator
};

/// "&", "<", ">" and '"' as XML must have them in text and in attributes.
[[nodiscard]] std::string xmlEscaped(std::string_view text);

/// Every value is escaped, so that no name or passport text can break or add to the message.
[[nodiscard]] std::string registrationRequestXml(const RegistrationRequest& request);

/// The letter to the bank's administrator: its header, the message uuencoded as "letter.msg", and the request under its
/// own name. Nothing when the encoder fails.
[[nodiscard]] std::optional<std::string> requestLetter(std::string_view message, std::string_view requestName,
                                                       std::string_view request, std::string_view dosComment);

}  // namespace providers
