#pragma once

#include "crypto/rsa/engine/engine.h"
#include "starter/practicebank/seal.h"

namespace practicebank {

class RsaSeal final : public Seal {
public:
    RsaSeal(const Settings& settings, const std::string& workFolder);

    std::optional<Opened> open(std::string_view message) override;
    std::string sign(std::string_view bytes) override;
    std::string encrypt(std::string_view bytes) override;
    std::string acceptanceRequest(std::string_view typeName, std::string_view document) override;

private:
    /// The engine works on files: gives what the step makes of the bytes in the work file.
    std::optional<std::string> transform(std::string_view bytes, const std::function<rsa::EngineExitCode()>& step);

    const Settings& settings_;
    std::string workFile_;
    rsa::Engine engine_;
};

}  // namespace practicebank
