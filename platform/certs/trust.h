#pragma once

// What a certificate is checked against: the certificates of the authorities that a carrier trusts, kept in its
// "ca" folder ("ca00" on a token), and the revocation lists of its "crl" folder. A missing or empty "crl" folder
// means nothing is revoked; where a list exists, its issuer's certificates are checked against it.

#include "platform/certs/certificate.h"

#include <ctime>
#include <memory>
#include <string_view>

namespace platform::certs {

class Trust {
public:
    /// Nobody is trusted yet.
    Trust();

    /// The authorities and lists below a carrier path.
    [[nodiscard]] static Outcome<Trust> ofCarrier(std::string_view carrierPath);

    /// Every certificate of the folder becomes an authority; a missing folder adds none.
    [[nodiscard]] Code addAuthorities(std::string_view folder);
    void addAuthority(const Certificate& authority);

    /// Every revocation list (PEM or DER) of the folder; a missing or empty folder adds none.
    [[nodiscard]] Code addRevocationLists(std::string_view folder);
    [[nodiscard]] Code addRevocationList(std::string_view bytes);

    /// Certificates that signed messages may leave out, such as the bank's: they help find a signer, and are
    /// trusted only through an authority like any other.
    [[nodiscard]] Code addKnownCertificates(std::string_view folder);
    void addKnownCertificate(const Certificate& certificate);

    /// Ok, Expired, Untrusted or Revoked, at the moment given (now by default).
    [[nodiscard]] Code check(const Certificate& certificate, std::time_t at = 0) const;

    Trust(Trust&&) noexcept;
    Trust& operator=(Trust&&) noexcept;
    ~Trust();

    struct Held;
    [[nodiscard]] const Held& held() const { return *held_; }

private:
    std::unique_ptr<Held> held_;
};

/// The authority folder of a carrier path: "ca", or "ca00" on a token.
[[nodiscard]] std::string authorityFolder(std::string_view carrierPath);
[[nodiscard]] std::string revocationFolder(std::string_view carrierPath);

}  // namespace platform::certs
