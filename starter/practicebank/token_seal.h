#pragma once

#include "starter/practicebank/seal.h"

#include <functional>

namespace practicebank {

/// The token library's files: the bank's key and the client's public keys lie in key folders.
class TokenSeal final : public Seal {
public:
    TokenSeal(const Settings& settings, const std::string& workFolder);

    std::optional<Opened> open(std::string_view message) override;
    std::string sign(std::string_view bytes) override;
    std::string encrypt(std::string_view bytes) override;
    std::string acceptanceRequest(std::string_view typeName, std::string_view document) override;

private:
    using Step = std::function<int(const char* workFile)>;

    /// The library works on files: gives what the step makes of the bytes in the work file.
    std::optional<std::string> transform(std::string_view bytes, const Step& step);

    const Settings& settings_;
    std::string workFile_;
    std::string name_;      ///< cp1251, as the library takes names
    std::string password_;  ///< the same
};

}  // namespace practicebank
