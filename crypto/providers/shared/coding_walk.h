#pragma once

#include "crypto/providers/shared/signer.h"

namespace providers {

/// A module's own part of a coding run, with the signer's key at hand. A step that fails has told the user why.
/// Every output is a draft of the walk: it may be the input, and need not be synced.
class CodingEngine {
public:
    virtual ~CodingEngine() = default;

    /// The part of an acceptance document that is signed and goes back to the bank; nothing when it has none.
    /// Asked only of a module whose rules sign acceptance parts.
    [[nodiscard]] virtual std::optional<std::string_view> acceptancePart(std::string_view /*document*/)
    {
        return std::nullopt;
    }

    /// The input is a document, or what an earlier signer made of one.
    [[nodiscard]] virtual bool sign(const std::string& input, const std::string& output) = 0;

    /// The content that a signed file of this module carries, as its signers signed it, within one signature or
    /// within all; nothing when the module cannot tell. The walk compares it whole with the document before it adds
    /// a later signature.
    [[nodiscard]] virtual std::optional<std::string> signedContent(const std::string& /*signedFile*/)
    {
        return std::nullopt;
    }

    /// How payment orders name the key that has just signed; nothing to leave them as they are.
    [[nodiscard]] virtual std::optional<std::string> keyId() { return std::nullopt; }

    /// Whatever the document's type asks for between the last signature and encryption, done in place.
    [[nodiscard]] virtual bool complete(const std::string& /*signedFile*/, int /*type*/) { return true; }

    [[nodiscard]] virtual bool encrypt(const std::string& input, const std::string& output) = 0;
};

struct CodingRules {
    Signer signer;
    bool withSendNumber = true;  ///< a document is signed behind the line "SendNumber=1"
    Attendance attendance = Attendance::Interactive;
    bool withGuid = true;               ///< an encrypted row is stamped with a new GUID
    bool acceptanceSignedOnce = false;  ///< the first signature an acceptance document gets completes it
    bool tellsFileFailures = false;     ///< a file that cannot be made is told even to a silent run
    /// An acceptance document is signed in its acceptance part alone, which goes without the send number. Where this
    /// is off, it is signed as any other document.
    bool signsAcceptancePart = true;
};

/// Adds the signer's signature to each row that awaits it, and encrypts the rows that await no other.
/// The first failure ends the walk, and leaves that row awaiting this signature. Wherever the process dies, the
/// file that a row names holds exactly the signatures that the row no longer awaits.
void codeDocuments(contracts::CryptoTask& task, CodingEngine& engine, const CodingRules& rules);

}  // namespace providers
