#pragma once

#include "platform/certs/certs.h"
#include "starter/practicebank/seal.h"

namespace practicebank {

/// Certificates: the bank's key and certificate lie on a carrier whose authority the client's certificates are from,
/// and the client's certificates in a folder of their own, one for each signer.
class CertificateSeal final : public Seal {
public:
    explicit CertificateSeal(const Settings& settings);

    std::optional<Opened> open(std::string_view message) override;
    std::string sign(std::string_view bytes) override;
    std::string encrypt(std::string_view bytes) override;
    std::string acceptanceRequest(std::string_view typeName, std::string_view document) override;

    [[nodiscard]] const platform::certs::Certificate& certificate() const { return certificate_; }

    /// A certificate just issued to the client: kept beside the others, and answers are encrypted for it too.
    /// Throws parcel::Failure when it cannot be kept or does not check out.
    void addClient(const platform::certs::Certificate& client);

    /// From now on the bank signs with this certificate of its key, which replaces "cert.pem" on its carrier.
    void replaceCertificate(const platform::certs::Certificate& renewed);

private:
    const Settings& settings_;
    platform::certs::Keys keys_;
    platform::certs::Certificate certificate_;
    platform::certs::Trust trust_;
    platform::certs::Recipients clients_;
};

}  // namespace practicebank
