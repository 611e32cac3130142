#pragma once

// The registration-request message that goes to the bank's administrator with certificate requests, and the letter
// that carries them. Texts are cp1251, lines end in CR LF. The bank reads the values as they stand, so only "&", "<"
// and
// ">" are escaped in them: without that, one such character in a name would make the whole message unreadable.

#include "platform/os/encoding.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace providers {

/// A value of the message. Absent, it is written in the empty form "<name/>"; present, as "<name>value</name>" even
/// when it is empty. Both read as an empty value.
using MessageValue = std::optional<WinText>;

struct MessageSignature {
    WinText uid;  ///< a GUID in braces
    WinText uniqueName;
    std::string fileName;  ///< of its request, without a folder
    MessageValue blockWord;
    MessageValue job;
    WinText subUnitCode;
    WinText passportNumber;
    WinText issued;
    WinText issueDate;  ///< "dd.mm.yyyy"
    WinText note;
};

/// A signature's role in the organisation: 1 first signature, 2 second, 3 operator; `fileName` names its request.
struct MessageRole {
    int num = 1;
    std::string fileName;
};

struct MessageOrganisation {
    MessageValue account;  ///< the first account only
    WinText fullName;
    int signCount = 2;
    MessageValue juridicalAddress, destination, orgReg, phone, fax, mail, comment;
    std::vector<MessageRole> roles;
};

/// The whole message. Organisation values that the bank has always received twice (org-reg-doc, location) are written
/// twice from the one value.
struct RegistrationMessage {
    std::string type;  ///< CHANGE_CIPHER_SYSTEM, ADD_CERTIFICATE_REQ or NEW_REGISTRATION_REQ
    WinText login;
    std::vector<MessageSignature> signatures;
    std::vector<MessageOrganisation> organisations;
};

[[nodiscard]] std::string registrationMessageXml(const RegistrationMessage& message);

/// The short form that a crypto module sends with one certificate request.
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

/// "&", "<" and ">" as entities; quotes and apostrophes stay as they are.
[[nodiscard]] std::string escapeXmlText(std::string_view text);

/// A file name in an attribute: the names are the user's, and a quote or a bracket in one would end the attribute or
/// the element, so there "&", "<", ">" and '"' are written as XML must have them.
[[nodiscard]] std::string escapeXmlAttribute(std::string_view text);

[[nodiscard]] std::string registrationRequestXml(const RegistrationRequest& request);

/// A file that travels in the letter under its own name.
struct LetterAttachment {
    std::string name;  ///< without a folder
    std::string bytes;
};

/// The letter to the bank's administrator: its header with a line for each request, the message uuencoded as
/// "letter.msg", and the requests under their own names. Nothing when the encoder fails.
[[nodiscard]] std::optional<std::string>
registrationLetter(std::string_view message, std::span<const LetterAttachment> requests, std::string_view dosComment);

/// The letter with one request.
[[nodiscard]] std::optional<std::string> requestLetter(std::string_view message, std::string_view requestName,
                                                       std::string_view request, std::string_view dosComment);

}  // namespace providers
