#pragma once

// Signed and enveloped messages in CMS (DER, binary content). Signing wraps plain input, or adds a signer to input
// that is signed already; verifying judges each signer on its own, so one unknown signer spoils nothing for the
// others. Enveloped data has no integrity of its own: only the signature inside vouches for it.

#include "platform/certs/certificate.h"
#include "platform/certs/keys.h"
#include "platform/certs/trust.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::certs {

struct SignOptions {
    bool includeCertificate = true;  ///< Without it the verifier must know the certificate already.
};

/// Signs with the key of the carrier that belongs to the certificate (NoKey when none does). Input that is a
/// signed message gets one more signer over the same content, unless that certificate signed it already: then it
/// comes back as it is, so that a repeated run never signs twice. Anything else is wrapped as it stands.
[[nodiscard]] Outcome<std::string> sign(std::string_view input, const Keys& keys, const Certificate& signer,
                                        const SignOptions& options = {});

/// Whether bytes are a CMS signed message, as sign() tells plain input from signed.
[[nodiscard]] bool isSignedMessage(std::string_view bytes);

enum class SignerState {
    Valid,          ///< The signature holds over the content and the certificate under the trust.
    BadSignature,   ///< The signature does not hold: the content or the signature was altered.
    UnknownSigner,  ///< Neither the message nor the trust holds the signer's certificate.
    Untrusted,      ///< The certificate does not chain to a trusted authority.
    Revoked,
    Expired,
};

struct SignerCheck {
    SignerState state = SignerState::UnknownSigner;
    std::optional<Certificate> certificate;  ///< Present whenever it was found.
};

struct Verification {
    /// Ok when the input is a signed message, whatever its signers say; NotSigned with the input as content;
    /// BadFormat when it looks signed and cannot be read.
    Code code = Code::Ok;
    std::string content;
    std::vector<SignerCheck> signers;  ///< In the message's order.

    [[nodiscard]] bool allValid() const;
};

/// Verifies at the moment given (now by default). A signer is looked up first among the certificates that the trust
/// knows, then among those the message carries: a message cannot pass off another certificate under a known one's
/// issuer and serial number.
[[nodiscard]] Verification verify(std::string_view input, const Trust& trust, std::time_t at = 0);

/// Whether one expected party, such as the bank, signed: Ok when a valid signer holds exactly this certificate,
/// NotSigned when no signer holds it. A signer that holds it and is not valid proves nothing for the party and
/// is no stranger either: the answer is why (BadSignature, Untrusted, Revoked or Expired, of the first such signer).
[[nodiscard]] Code signedBy(const Verification& verification, const Certificate& expected);

/// The recipients of one or more messages. Each is checked as it is added, so nothing is ever encrypted for a
/// certificate that has ended, is not trusted or is revoked.
class Recipients {
public:
    Recipients();
    [[nodiscard]] Code add(const Certificate& recipient, const Trust& trust, std::time_t at = 0);
    [[nodiscard]] bool empty() const { return certificates_.empty(); }

    /// An enveloped message for every recipient, GOST 28147-89 for GOST keys, AES-256 for RSA-only recipients.
    [[nodiscard]] Outcome<std::string> encrypt(std::string_view content) const;

private:
    std::vector<Certificate> certificates_;
};

/// Tries every key of the carrier, so that answers to an earlier certificate still open after a key change.
/// NoKey when none opens it; BadFormat when it is not an enveloped message.
[[nodiscard]] Outcome<std::string> decrypt(std::string_view input, const Keys& keys);

[[nodiscard]] bool isEnvelopedMessage(std::string_view bytes);

}  // namespace platform::certs
