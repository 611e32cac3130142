#pragma once

// The practice installation's certification authority and the bank's side of certificates: it issues certificates
// from requests, revokes them, and seals the bank's answers. A folder holds it all: the authority's carrier, its
// certificate in "ca/root.pem", every certificate it issued in "issued/", and its revocation list in "crl/".
// Practice and tests only: the product never issues anything.

#include "platform/certs/certs.h"

#include <string>
#include <string_view>

namespace starter {

class PracticeAuthority {
public:
    /// A new authority in an empty or missing folder. The password (cp866) protects its key; empty for none.
    [[nodiscard]] static platform::certs::Outcome<PracticeAuthority> create(std::string_view folder,
                                                                            std::string_view commonNameUtf8,
                                                                            std::string_view algorithm,
                                                                            std::string_view password);
    [[nodiscard]] static platform::certs::Outcome<PracticeAuthority> open(std::string_view folder,
                                                                          std::string_view password);

    [[nodiscard]] const platform::certs::Certificate& certificate() const { return certificate_; }

    /// Issues from a request of either form and keeps a copy in "issued/".
    [[nodiscard]] platform::certs::Outcome<platform::certs::Certificate>
    issue(std::string_view request, const platform::certs::Issue& issue = {});

    /// Adds the certificate to the revoked ones and writes the list anew into "crl/list.pem".
    [[nodiscard]] platform::certs::Code revoke(const platform::certs::Certificate& certificate);

    /// The current list, PEM; empty before anything was revoked.
    [[nodiscard]] std::string revocationList() const;

    /// Makes a ready carrier for a party: a key under the password, its certificate as "cert.pem", the authority
    /// in "ca/" and the current list in "crl/". Returns the certificate's stored path.
    [[nodiscard]] platform::certs::Outcome<std::string> enrol(std::string_view carrier, std::string_view commonNameUtf8,
                                                              std::string_view password,
                                                              const platform::certs::Issue& issue = {});

private:
    PracticeAuthority(std::string folder, platform::certs::Keys keys, platform::certs::Certificate certificate,
                      std::string algorithm);

    std::string folder_;
    platform::certs::Keys keys_;
    platform::certs::Certificate certificate_;
    std::string algorithm_;
};

/// An answer as the bank sends it: signed by the bank, then encrypted for the customer and, so that the bank can
/// read its own archive, for the bank.
[[nodiscard]] platform::certs::Outcome<std::string>
sealAnswer(std::string_view content, const platform::certs::Keys& bankKeys, const platform::certs::Certificate& bank,
           const platform::certs::Certificate& customer, const platform::certs::Trust& trust);

}  // namespace starter
