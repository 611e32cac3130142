#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace practicebank {

/// Which of the client's crypto modules the bank speaks to.
enum class CryptoKind { Rsa, Token, Certificate };

/// bank.ini; see docs/formats/practice-bank.md.
struct Settings {
    /// Throws std::runtime_error.
    [[nodiscard]] static Settings read(std::string_view folder);

    std::string folder;  ///< Ends with a separator.
    std::string name;    ///< Also the user ID of the bank's key.
    std::string client;
    std::uint16_t port = 0;
    CryptoKind crypto = CryptoKind::Rsa;
    std::string publicKeys;  ///< a keyring, or a folder: of the token library's keys, or of the client's certificates
    std::string secretKeys;  ///< a keyring, or a folder: of the token library's keys, or the bank's carrier
    std::string password;    ///< of the bank's key with the token library, which cannot have none
    bool blocked = false;
    std::vector<std::string> signers;  ///< Each may log in and read answers; a payment order needs them all.
    std::set<int> refusedTypes;
    std::string authority;  ///< the practice authority's folder, which issues the client's certificates
    std::string clientInn;  ///< the taxpayer number of the client's organisation, as the bank's contract has it

    /// A signer whom the bank has just issued a certificate, also in bank.ini. Nothing when it is known already.
    /// Throws std::runtime_error.
    void addSigner(std::string_view name);
};

}  // namespace practicebank
