#pragma once

#include "crypto/alpha/settings.h"
#include "crypto/providers/shared/coding_walk.h"
#include "crypto/providers/shared/decoding_walk.h"
#include "platform/certs/certificate.h"
#include "platform/certs/cms.h"
#include "platform/certs/keys.h"
#include "platform/certs/trust.h"

namespace sealalpha {

/// What a run opens before its first row: the keys of the signature's carrier, and whom the carrier trusts.
struct RunKeys {
    platform::certs::Keys keys;
    platform::certs::Trust trust;
};

enum class RunKind { Coding, Decoding };

/// Nothing after a message (for a wrong password, after "Пароль не верен !" alone, which even a silent run shows).
[[nodiscard]] std::optional<RunKeys> openRunKeys(const Signature& signature, const std::string& password, RunKind kind,
                                                 providers::Attendance attendance);

/// The certificate layer as the two walks see it, in the hands of one signature.
class CertificateCoder final : public providers::CodingEngine, public providers::DecodingEngine {
public:
    /// Without the bank's certificate the coder signs, and fails what is to be encrypted.
    CertificateCoder(RunKeys& keys, platform::certs::Certificate own, std::optional<platform::certs::Certificate> bank,
                     providers::Attendance attendance)
        : keys_(keys), own_(std::move(own)), bank_(std::move(bank)), attendance_(attendance)
    {}

    std::optional<std::string_view> acceptancePart(std::string_view document) override;
    bool sign(const std::string& input, const std::string& output) override;
    std::optional<std::string> signedContent(const std::string& signedFile) override;
    bool encrypt(const std::string& input, const std::string& output) override;

    providers::Decoding decode(const std::string& input, const std::string& output) override;

private:
    /// Tells of a failed step, unless the run is silent.
    bool fail(platform::certs::Code code, const WinText& step) const;

    RunKeys& keys_;
    const platform::certs::Certificate own_;
    const std::optional<platform::certs::Certificate> bank_;
    const providers::Attendance attendance_;
    std::optional<platform::certs::Recipients> recipients_;
    std::string acceptance_;
};

}  // namespace sealalpha
