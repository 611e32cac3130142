#pragma once

// Nothing that an answer carries is installed unless it holds together: its certificates were issued by its
// authorities, and its authorities are ones the installation trusts already. Those are the authorities of every
// carrier of the key section, and the issuers of the bank's installed certificate. Only an installation that trusts
// nobody yet takes the authorities of an answer as they come, and only of one that its module found signed by the bank.

#include <string>
#include <string_view>
#include <vector>

namespace enrolreply {

enum class Vouching { Held, AuthorityRefused, CertificateRefused };

/// What the installation trusts before the answer. Stored paths.
struct InstalledTrust {
    std::vector<std::string> carriers;  ///< KeyPath of every key record
    std::string bankCertificate;        ///< the bank's installed certificate; empty when there is none
};

/// Files are real paths.
[[nodiscard]] Vouching checkAnswerTrust(const std::vector<std::string>& authorityFiles, const InstalledTrust& installed,
                                        bool answerFromBank, const std::vector<std::string>& certificateFiles);

}  // namespace enrolreply
