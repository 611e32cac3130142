#pragma once

// The other side of requests: issuing certificates and revocation lists. The product never issues anything; the
// practice bank and the tests act as an authority with these.

#include "platform/certs/certificate.h"
#include "platform/certs/keys.h"
#include "platform/certs/request.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace platform::certs {

struct Issue {
    std::time_t notBefore = 0;  ///< 0: now.
    std::time_t notAfter = 0;   ///< 0: a year after notBefore.
    std::string serialNumber;   ///< Hexadecimal; empty for a random one.
    bool authority = false;     ///< May sign certificates itself.
};

/// A self-signed authority certificate for the newest key.
[[nodiscard]] Outcome<Certificate> issueRoot(const Keys& keys, const Subject& subject, const Issue& issue = {});

/// A certificate for the request (either form), signed by the authority's key. A planned-change request must carry a
/// valid signature of a certificate this authority issued.
[[nodiscard]] Outcome<Certificate> issueCertificate(std::string_view request, const Keys& authorityKeys,
                                                    const Certificate& authority, const Issue& issue = {});

/// A revocation list of the authority naming the certificates, in PEM.
[[nodiscard]] Outcome<std::string> revocationList(const Keys& authorityKeys, const Certificate& authority,
                                                  const std::vector<Certificate>& revoked, std::time_t at = 0);

}  // namespace platform::certs
