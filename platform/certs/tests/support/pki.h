#pragma once

// A small authority, a bank and a customer on real carriers in a temporary folder, for tests of everything that
// signs, encrypts or checks certificates.

#include "platform/certs/certs.h"
#include "tests/support/folders.h"

#include <string>
#include <string_view>
#include <vector>

namespace test {

/// A carrier folder with one key, and the certificate the authority issued for it.
struct Party {
    std::string carrier;   ///< Stored path, with a trailing separator.
    std::string password;  ///< cp866.
    std::string certificateFile;

    [[nodiscard]] platform::certs::Keys keys() const;
    [[nodiscard]] platform::certs::Certificate certificate() const;
};

class Pki {
public:
    explicit Pki(std::string algorithm = "ECR3410");

    const TempFolder& folder() const { return folder_; }

    /// A party with a fresh carrier named after it; its carrier trusts the authority, through its "ca" folder.
    Party enrol(std::string_view name, std::string_view commonName, const platform::certs::Issue& issue = {});

    /// Issues one more certificate for the newest key of a party's carrier.
    std::string reissue(const Party& party, std::string_view commonName, std::string_view file,
                        const platform::certs::Issue& issue = {});

    /// Writes the authority's list naming the certificates into the party's "crl" folder.
    void revoke(const Party& party, const std::vector<platform::certs::Certificate>& revoked);

    const Party& authority() const { return authority_; }
    const std::string& algorithm() const { return algorithm_; }

private:
    TempFolder folder_;
    std::string algorithm_;
    Party authority_;
};

/// The message as a bank sends it: signed by each signer in turn, then encrypted for the recipient, whose carrier's
/// authorities must vouch for its certificate. Empty, with a test failure, when a step fails.
std::string signedAndSealed(std::string_view message, const std::vector<const Party*>& signers, const Party& recipient);

/// A subject with the common name only (Windows code page from UTF-8).
platform::certs::Subject subjectNamed(std::string_view commonNameUtf8);

}  // namespace test
