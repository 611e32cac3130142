#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace starter {

/// A port on which nothing listens when the installation is made, so that each practice folder has a bank of its own.
inline constexpr int kFreePort = 0;

struct InstallOptions {
    std::string folder;      ///< A stored path.
    std::string passPhrase;  ///< Of both signatures; cp866.
    std::string bankHost = "127.0.0.1";
    int bankPort = kFreePort;

    /// The crypto module that signs and encrypts, by its short name: one of cryptoModules().
    std::string crypto = "omega";

    bool modemChannel = false;  ///< The session goes over the practice bank's modem line rather than TCP/IP.

    /// The customer works with the RSA module and is to switch to sealalpha: it has no sealalpha key and no
    /// certificate yet, registers through the registration wizard, and the bank issues its certificates. Needs the
    /// crypto module "omega".
    bool unregistered = false;

    /// The text to make it from; by default the copy of starter/installation beside the programs.
    std::string sources;
};

/// Its text is UTF-8.
struct InstallError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The pass phrase of the practice keys unless another is chosen. Every crypto module takes it.
inline constexpr char kPracticePassPhrase[] = "practice";

/// The fewest characters (cp866 bytes) that the module's own dialogs take for a key's password.
[[nodiscard]] std::size_t shortestPassPhrase(std::string_view crypto);

/// The names that InstallOptions::crypto takes: "omega", the RSA module, "gamma", the token library's, and "alpha",
/// "beta" and "delta", the certificate modules.
[[nodiscard]] std::vector<std::string_view> cryptoModules();

/// Makes DATA and BANK in the folder, with fresh keys. Throws InstallError, and leaves the folder as it was, when
/// either is there already, the pass phrase is too short for the module, or a step fails. An installation of a
/// certificate module, or one that is to switch to sealalpha, offers the registration commands that work on its keys.
void makeInstallation(const InstallOptions& options);

}  // namespace starter
