#pragma once

// What the bank reads of a registration letter: the registration request in its body "letter.msg", and the
// certificate requests that travel beside it. Everything in it is the client's word: texts are checked for nothing
// but their form, and file names only ever name entries of the letter.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace practicebank {

struct RequestedSignature {
    std::string name;     ///< `unique-name`, cp866
    std::string file;     ///< the entry of the letter that holds its certificate request
    std::string request;  ///< that entry; empty when the letter lacks it
};

struct RequestedOrganisation {
    std::string name;     ///< `full-name`, cp866
    std::string account;  ///< the first `account`; empty when none
    struct Role {
        int number = 0;  ///< 1 first signature, 2 second, 3 operator's
        std::string file;
    };
    std::vector<Role> roles;  ///< `signature-conformity`
};

struct RegistrationRequest {
    std::string type;   ///< of `request-type`; empty in the older form, which has none
    std::string login;  ///< `unix-login`
    std::vector<RequestedSignature> signatures;
    std::vector<RequestedOrganisation> organisations;

    /// The role that the first organisation naming this file gives it, else 0.
    [[nodiscard]] int roleOf(std::string_view file) const;
};

/// The XML of a request, cp1251 whatever its declaration says. Nothing when it is not well formed or its root is
/// not `registration-request`.
[[nodiscard]] std::optional<RegistrationRequest> readRegistrationXml(std::string_view xml);

/// A letter as the client queues it: the header lines, then uuencoded entries. Nothing without a readable
/// "letter.msg". The request of each signature is taken from the entry its file names.
[[nodiscard]] std::optional<RegistrationRequest> readRegistrationLetter(std::string_view letter);

}  // namespace practicebank
