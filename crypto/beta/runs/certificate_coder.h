#pragma once

#include "crypto/beta/settings.h"
#include "crypto/providers/shared/coding_walk.h"
#include "crypto/providers/shared/decoding_walk.h"
#include "platform/certs/certs.h"

namespace sealbeta {

/// The certificate layer as the two walks see it, with one signature's key and certificates opened. The bank is
/// recognised by its whole certificate, under the signature's authority and revocation lists.
class CertificateCoder final : public providers::CodingEngine, public providers::DecodingEngine {
public:
    /// Opens what signing needs; nothing after a message.
    [[nodiscard]] static std::optional<CertificateCoder> forSigning(const Signature& signature,
                                                                    providers::Attendance attendance);

    /// Opens what decoding needs; nothing after a message.
    [[nodiscard]] static std::optional<CertificateCoder> forDecoding(const Signature& signature);

    bool sign(const std::string& input, const std::string& output) override;
    std::optional<std::string> signedContent(const std::string& signedFile) override;
    bool encrypt(const std::string& input, const std::string& output) override;

    providers::Decoding decode(const std::string& input, const std::string& output) override;

    /// In the module's error window, with the code of the failed step.
    void tellFailure(std::string_view message) override;

private:
    CertificateCoder(const Signature& signature, providers::Attendance attendance, platform::certs::Keys keys,
                     platform::certs::Certificate own)
        : signature_(&signature), attendance_(attendance), keys_(std::move(keys)), own_(std::move(own))
    {}

    /// Reads the authority, its lists and the bank's certificate, once.
    [[nodiscard]] bool openTrust();

    bool fail(platform::certs::Code code, const WinText& step) const;

    /// The step is the reason; the code goes to the window that tells of it.
    providers::Decoding failedDecoding(platform::certs::Code code, const WinText& step);

    const Signature* signature_;
    providers::Attendance attendance_;
    platform::certs::Keys keys_;
    platform::certs::Certificate own_;
    platform::certs::Trust trust_;
    std::optional<platform::certs::Certificate> bank_;
    std::optional<platform::certs::Recipients> recipients_;
    platform::certs::Code decodingFailure_ = platform::certs::Code::Ok;
};

}  // namespace sealbeta
