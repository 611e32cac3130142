#pragma once

#include "starter/practicebank/settings.h"

#include <memory>
#include <optional>

namespace practicebank {

struct Opened {
    std::string content;
    std::vector<std::string> signers;  ///< Those of the client whose signatures are good, in the settings' order.
};

/// The bank's key at work, in the kind of crypto that the client's module speaks. Failures of its own are thrown
/// as parcel::Failure.
class Seal {
public:
    virtual ~Seal() = default;

    /// Nothing when the message cannot be read.
    [[nodiscard]] virtual std::optional<Opened> open(std::string_view message) = 0;

    [[nodiscard]] virtual std::string sign(std::string_view bytes) = 0;

    /// For all the client's signers.
    [[nodiscard]] virtual std::string encrypt(std::string_view bytes) = 0;

    /// A document for the client to accept, signed, and framed so that the client's module finds the part it signs.
    [[nodiscard]] virtual std::string acceptanceRequest(std::string_view typeName, std::string_view document) = 0;
};

/// The work folder must exist.
[[nodiscard]] std::unique_ptr<Seal> makeSeal(const Settings& settings, const std::string& workFolder);

/// What the client signed, without the line that a client may put before it.
[[nodiscard]] std::string withoutSendNumber(std::string_view content);

}  // namespace practicebank
