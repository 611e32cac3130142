#pragma once

#include "platform/certs/certs.h"
#include "starter/practicebank/seal.h"

namespace practicebank {

/// CMS under the practice authority: the bank's key on its carrier, and the clients' certificates in a folder,
/// each naming its signer by its common name.
class CertificateSeal final : public Seal {
public:
    explicit CertificateSeal(const Settings& settings);

    std::optional<Opened> open(std::string_view message) override;
    std::string sign(std::string_view bytes) override;
    std::string encrypt(std::string_view bytes) override;
    std::string acceptanceRequest(std::string_view typeName, std::string_view document) override;

private:
    const Settings& settings_;
    platform::certs::Keys keys_;
    platform::certs::Certificate certificate_;
    platform::certs::Trust trust_;
    std::vector<platform::certs::Certificate> clients_;
};

}  // namespace practicebank
