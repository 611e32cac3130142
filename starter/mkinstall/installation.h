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

    /// No key and no certificate on either side yet: the customer registers with the bank through sealalpha's
    /// registration programs, and the bank issues its certificates. Needs the crypto module "alpha".
    bool unregistered = false;

    /// The text to make it from; by default the copy of starter/installation beside the programs.
    std::string sources;
};

/// Its text is UTF-8.
struct InstallError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The names that InstallOptions::crypto takes: "omega", the RSA module, "gamma", the token library's, and "alpha",
/// "beta" and "delta", the certificate modules.
[[nodiscard]] std::vector<std::string_view> cryptoModules();

/// Makes DATA and BANK in the folder, with fresh keys. Throws InstallError, and leaves the folder as it was, when
/// either is there already or a step fails.
void makeInstallation(const InstallOptions& options);

}  // namespace starter
