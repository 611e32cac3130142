#pragma once

#include "crypto/providers/shared/signer.h"
#include "platform/os/encoding.h"

#include <optional>

namespace core {
class SimpleTask;
}

namespace sealdelta {

inline constexpr std::string_view kKeySection = "KeyCPR";
inline constexpr std::string_view kBankSection = "SetCPR";

// The keys of a signature's record besides its name and role, and the bank's key of the settings section.
inline constexpr std::string_view kProfile = "Profile";
inline constexpr std::string_view kDefault = "Default";
inline constexpr std::string_view kBankSubject = "CertBank";

inline constexpr int kLongestName = 90;
inline constexpr int kLongestProfile = 50;

/// A signature of section KeyCPR: who signs, and the utility's profile that holds the key.
struct Signature {
    providers::Signer signer;  ///< the name as stored, in cp866
    WinText profile;           ///< empty for the utility's default profile
};

/// The first record of that name; nothing after a message, unless the run is silent.
[[nodiscard]] std::optional<Signature> findSignature(const core::SimpleTask& settings, const WinText& name,
                                                     providers::Attendance attendance);

/// The subject of the bank's certificate, cp866; nothing when the settings hold none.
[[nodiscard]] std::optional<std::string> bankSubject(const core::SimpleTask& settings);

}  // namespace sealdelta
