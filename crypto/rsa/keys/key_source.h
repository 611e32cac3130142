#pragma once

#include "contracts/crypto_module.h"
#include "crypto/rsa/keys/touch_memory.h"
#include "crypto/rsa/settings.h"

#include <vector>

namespace rsa {
class Engine;
}

namespace sealomega {

/// Gives the user time to put a key to the reader; the argument tells whether one is there.
using KeyWait = std::function<void(const std::function<bool()>& keyIsThere)>;

/// Brings one run's keyrings to the engine, from files or from touch-memory devices. Every refusal is shown to the
/// user. A ring from a device lies in a private file of DATA\, which is wiped and removed with this object.
class KeySource {
public:
    enum class Result {
        Refused = 0,
        AskSigner = 1,    ///< the ident may have become a name to preselect
        SignerKnown = 2,  ///< the key gave the name and the password
    };

    /// The settings are located().
    KeySource(const Settings& settings, rsa::Engine& engine);
    KeySource(const KeySource&) = delete;
    KeySource& operator=(const KeySource&) = delete;
    ~KeySource();

    [[nodiscard]] Result prepareSecretKeys(contracts::KeyAnswer& signer, const KeyWait& waitForKey);

    /// Comes after prepareSecretKeys(), and also checks that the keyring files are there.
    [[nodiscard]] bool preparePublicKeys();

private:
    bool openBoard();
    bool admitKey(const KeyWait& waitForKey);
    bool isRegistered(DirectoryEntry firstRegistration);
    Result readKey(contracts::KeyAnswer& signer);
    bool readBoardRing(Tag tag);
    std::optional<std::string> readFile(Device device, const DirectoryEntry& entry);
    bool handOver(Tag tag, std::string& ring);

    const Settings& settings_;
    rsa::Engine& engine_;
    TouchMemory memory_;
    std::vector<std::string> ringFiles_;
};

}  // namespace sealomega
