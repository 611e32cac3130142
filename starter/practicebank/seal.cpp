#include "starter/practicebank/seal.h"

#include "starter/practicebank/certificate_seal.h"
#include "starter/practicebank/rsa_seal.h"
#include "starter/practicebank/token_seal.h"

namespace practicebank {

std::unique_ptr<Seal> makeSeal(const Settings& settings, const std::string& workFolder)
{
    if (settings.crypto == CryptoKind::Token)
        return std::make_unique<TokenSeal>(settings, workFolder);
    if (settings.crypto == CryptoKind::Certificate)
        return std::make_unique<CertificateSeal>(settings);
    return std::make_unique<RsaSeal>(settings, workFolder);
}

std::string withoutSendNumber(std::string_view content)
{
    // A client puts this line before all it signs, when its settings ask for it.
    constexpr std::string_view kSendNumber = "SendNumber=1\r\n";
    return std::string(content.substr(content.starts_with(kSendNumber) ? kSendNumber.size() : 0));
}

}  // namespace practicebank
