#pragma once

#include "crypto/providers/shared/signer.h"

namespace providers {

enum class Verdict { Failed, SignedByBank, NotSignedByBank };

/// A module's own part of a decoding run, with the user's key at hand.
class DecodingEngine {
public:
    virtual ~DecodingEngine() = default;

    /// The output does not exist beforehand.
    [[nodiscard]] virtual Verdict decode(const std::string& input, const std::string& output) = 0;

    /// What goes in front of a decoded acceptance document to name those who signed its inner part. Empty for nobody.
    [[nodiscard]] virtual std::string signerListHeader(std::string_view /*document*/) { return {}; }

    /// What the user is told of a document that cannot be decoded; empty when decode() has told them already.
    [[nodiscard]] virtual std::string failureText(std::string_view comment);
};

struct DecodingRules {
    Attendance attendance = Attendance::Interactive;

    /// Whether the plain text of a document that the user would not take stays under the name DEST would have had.
    bool keepsRefused = true;
};

/// Decodes each row that has no DEST yet. A document that the bank did not sign is taken only on the user's word, and
/// then says so in its text; a silent run passes over it. False when the walk ended at a file that cannot be decoded.
[[nodiscard]] bool decodeDocuments(contracts::CryptoTask& task, DecodingEngine& engine, const DecodingRules& rules);

}  // namespace providers
