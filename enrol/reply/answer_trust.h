#pragma once

// Nothing that an answer carries is installed unless it holds together: its certificates were issued by its
// authorities, and its authorities by those that the signature's carrier trusts already, when it trusts any. A first
// registration has none yet, and then takes the answer's authorities as they come.

#include <string>
#include <string_view>
#include <vector>

namespace enrolreply {

enum class Vouching { Held, AuthorityRefused, CertificateRefused };

/// Files are real paths; the carrier is a stored path.
[[nodiscard]] Vouching checkAnswerTrust(const std::vector<std::string>& authorityFiles, std::string_view carrierPath,
                                        const std::vector<std::string>& certificateFiles);

}  // namespace enrolreply
