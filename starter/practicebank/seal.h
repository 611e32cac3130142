#pragma once

#include "crypto/rsa/engine/engine.h"
#include "starter/practicebank/settings.h"

namespace practicebank {

struct Opened {
    std::string content;
    std::vector<std::string> signers;  ///< Those of the client whose signatures are good, in the settings' order.
};

/// The bank's key at work. Failures of its own are thrown as parcel::Failure.
class Seal {
public:
    /// The work folder must exist.
    Seal(const Settings& settings, const std::string& workFolder);

    /// Nothing when the message cannot be read.
    [[nodiscard]] std::optional<Opened> open(std::string_view message);

    [[nodiscard]] std::string sign(std::string_view bytes);

    /// For all the client's signers.
    [[nodiscard]] std::string encrypt(std::string_view bytes);

private:
    /// The engine works on files: gives what the step makes of the bytes in the work file.
    std::optional<std::string> transform(std::string_view bytes, const std::function<rsa::EngineExitCode()>& step);

    const Settings& settings_;
    std::string workFile_;
    rsa::Engine engine_;
};

}  // namespace practicebank
