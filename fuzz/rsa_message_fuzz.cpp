// Any bytes, as a received message and as either keyring, give an exit code: never a crash, and never a signer.

#include "crypto/rsa/engine/engine.h"
#include "starter/keys/key_maker.h"
#include "tests/support/folders.h"

#include <cstdlib>

namespace {

class Client {
public:
    Client()
    {
        // The key is new in every process, so no input can hold a signature by it.
        const starter::NamedKey key = starter::makeKey("Bank");
        keyId_ = key.key.id();
        publicRing_ = folder_.write("pubring", starter::publicRecord(key));
        secretRing_ = folder_.write("secring", starter::secretRecord(key, ""));
        order_ = folder_.write("order", "[PAYMENT]");
        engine_.init();
    }

    void receive(std::string message)
    {
        constexpr std::string_view kOurKey = "<key id>";
        if (const std::size_t place = message.find(kOurKey); place != std::string::npos)
            message.replace(place, kOurKey.size(), keyId_);

        engine_.setPublic(publicRing_);
        engine_.setSecret(secretRing_);
        std::ignore = engine_.decode(folder_.write("message", message), output_, "pass");
        if (!engine_.signerList().empty())
            std::abort();
    }

    void useAsKeyring(std::string_view bytes)
    {
        const std::string ring = folder_.write("ring", bytes);
        engine_.setPublic(ring);
        engine_.setSecret(ring);
        if (engine_.sign(order_, output_, "", "pass") == rsa::EngineExitCode::Success)
            std::ignore = engine_.decode(output_, output_, "pass");
        if (engine_.code(order_, output_, {{"Bank"}}) == rsa::EngineExitCode::Success)
            std::ignore = engine_.decode(output_, output_, "pass");
    }

private:
    const test::TempFolder folder_;
    const std::string output_ = folder_.path("output");
    std::string keyId_;
    std::string publicRing_;
    std::string secretRing_;
    std::string order_;
    rsa::Engine engine_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Client client;
    const std::string bytes(data, data + size);
    client.receive(bytes);
    client.useAsKeyring(bytes);
    return 0;
}
