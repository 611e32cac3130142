#pragma once

#include "crypto/providers/shared/signer.h"

namespace providers {

enum class Verdict {
    Failed,      ///< the document cannot be decoded, for the reason given
    KeyRefused,  ///< the user's key would not open, which the module has told; no document is to blame
    SignedByBank,
    NotSignedByBank,
};

/// What became of one document.
struct Decoding {
    Verdict verdict;
    /// Why a document failed, in the module's own words (cp866).
    std::string reason = {};
};

[[nodiscard]] inline Decoding failedBecause(std::string reason)
{
    return {Verdict::Failed, std::move(reason)};
}

/// A module's own part of a decoding run, with the user's key at hand. It tells the user nothing of a document that
/// fails: the walk does, once, naming the document.
class DecodingEngine {
public:
    virtual ~DecodingEngine() = default;

    /// The output does not exist beforehand.
    [[nodiscard]] virtual Decoding decode(const std::string& input, const std::string& output) = 0;

    /// What goes in front of a decoded acceptance document to name those who signed its inner part. Empty for nobody.
    [[nodiscard]] virtual std::string signerListHeader(std::string_view /*document*/) { return {}; }

    /// Shows the walk's message of a document that cannot be decoded: which document, and the reason. An error box,
    /// unless the module has a window of its own for its failures. Never called in a silent run.
    virtual void tellFailure(std::string_view message);
};

struct DecodingRules {
    Attendance attendance = Attendance::Interactive;

    /// Whether the plain text of a document that the user would not take stays under the name DEST would have had.
    bool keepsRefused = true;
};

/// Decodes each row that has no DEST yet. A document that the bank did not sign is taken only on the user's word, and
/// then says so in its text; a silent run passes over it. The walk ends at the first document that cannot be decoded:
/// an interactive run tells which and why, and notes the answer as tried (account/decoding_failures.h). False when
/// the walk ended so.
[[nodiscard]] bool decodeDocuments(contracts::CryptoTask& task, DecodingEngine& engine, const DecodingRules& rules);

}  // namespace providers
