#pragma once

// Certificate requests as PEM text, so that they also travel through the clipboard. A request for a new key is a
// PKCS#10 request. A request for a planned key change is that PKCS#10 request for the new key, signed in CMS with
// the current key and carrying its certificate; it is PEM too, under "CMS". The readers take both.

#include "platform/certs/certificate.h"
#include "platform/certs/keys.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::certs {

/// The subject of a request. Blank fields are left out of the request; a field too long for a certificate is
/// refused with BadSubject, never cut.
using Subject = NameRecord;

/// A request for one key of the carrier: the named one, or the newest.
[[nodiscard]] Outcome<std::string> makeRequest(const Keys& keys, const Subject& subject, std::string_view keyName = {});

/// A request for the new key, authenticated by the key of the current certificate.
[[nodiscard]] Outcome<std::string> makePlannedRequest(const Keys& keys, const Subject& subject,
                                                      std::string_view newKeyName, const Certificate& current);

struct RequestRecord {
    WinText version;
    NameRecord subject;
    WinText publicKey;  ///< As in a certificate record.
    WinText signature;
    WinText fingerprint;  ///< GOST R 34.11-94 of the PKCS#10 bytes, upper-case hexadecimal.
    bool plannedChange = false;
    std::optional<Certificate> currentCertificate;  ///< Of a planned change: who vouched for it.
};

/// Either form, PEM or DER. BadFormat otherwise; a planned change whose signature fails gives BadSignature.
[[nodiscard]] Outcome<RequestRecord> readRequest(std::string_view bytes);

/// The PKCS#10 request inside either form, in DER; the authority issues from it.
[[nodiscard]] Outcome<std::string> requestBytes(std::string_view bytes);

}  // namespace platform::certs
