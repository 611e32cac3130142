#pragma once

#include "crypto/providers/shared/coding_walk.h"
#include "crypto/providers/shared/decoding_walk.h"
#include "crypto/rsa/engine/engine.h"

namespace sealomega {

/// The RSA engine as the two walks see it, in the hands of one signer.
class DocumentCoder final : public providers::CodingEngine, public providers::DecodingEngine {
public:
    DocumentCoder(rsa::Engine& engine, const contracts::KeyAnswer& signer, const std::string& bankKey,
                  providers::Attendance attendance)
        : engine_(engine), signer_(signer), bankKey_(bankKey), attendance_(attendance)
    {}

    std::optional<std::string_view> acceptancePart(std::string_view document) override;
    bool sign(const std::string& input, const std::string& output) override;
    std::optional<std::string> keyId() override;
    std::optional<std::string> signedContent(const std::string& signedFile) override;
    bool complete(const std::string& signedFile, int type) override;
    bool encrypt(const std::string& input, const std::string& output) override;

    /// A pass phrase that the user's key refuses is told as such, and blames no document.
    providers::Decoding decode(const std::string& input, const std::string& output) override;
    std::string signerListHeader(std::string_view document) override;

    /// Whether coding or decoding failed in a way that the protocol explains in full.
    [[nodiscard]] bool needsProtocol() const { return needsProtocol_; }

private:
    bool judge(rsa::EngineExitCode code, std::string_view failure);

    rsa::Engine& engine_;
    const contracts::KeyAnswer& signer_;
    const std::string& bankKey_;
    const providers::Attendance attendance_;
    bool needsProtocol_ = false;
};

}  // namespace sealomega
