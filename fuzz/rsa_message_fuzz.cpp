// Any bytes, as a received message and as either keyring, give an exit code: never a crash, and never a signer.
// Secret keys cannot be kept among the seeds, so the bytes also serve to damage a fresh one and to make one up.

#include "crypto/rsa/engine/engine.h"
#include "starter/keys/key_maker.h"
#include "tests/support/folders.h"

#include <cstdlib>

namespace {

constexpr int kMostFlips = 3;
constexpr std::size_t kLongestNumber = 80;

class Client {
public:
    Client() { engine_.init(); }

    void receive(std::string message)
    {
        constexpr std::string_view kOurKey = "<key id>";
        if (const std::size_t place = message.find(kOurKey); place != std::string::npos)
            message.replace(place, kOurKey.size(), key_.key.id());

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
        std::ignore = engine_.changePassPhrase({"Bank", "pass", "other", ring, ring});
    }

    /// The bytes say whether the key is protected, then where to flip which bits.
    void useDamagedKey(std::string_view bytes)
    {
        rsa::FieldReader fields(bytes);
        std::string ring = starter::secretRecord(key_, choosePassPhrase(fields));
        for (int flip = 0; flip < kMostFlips; ++flip) {
            const std::size_t place = fields.number(2) % ring.size();
            ring[place] = static_cast<char>(ring[place] ^ fields.byte());
        }
        useAsKeyring(ring);
    }

    /// Damage seldom gets past a key's sum and modulus. These are right, whatever the numbers are.
    void useInventedKey(std::string_view bytes)
    {
        rsa::FieldReader fields(bytes);
        const std::string_view passPhrase = choosePassPhrase(fields);
        const auto number = [&fields] { return rsa::Number::fromBytes(fields.bytes(fields.byte() % kLongestNumber)); };
        const rsa::SecretNumbers secret{number(), number(), number(), number()};
        useAsKeyring(starter::secretRecord({"Bank", {{1, secret.p * secret.q, number()}, secret}}, passPhrase));
    }

private:
    static std::string_view choosePassPhrase(rsa::FieldReader& fields) { return fields.byte() % 2 ? "pass" : ""; }

    // New in every process, so no input can hold a signature by it.
    const starter::NamedKey key_ = starter::makeKey("Bank");
    const test::TempFolder folder_;
    const std::string output_ = folder_.path("output");
    const std::string publicRing_ = folder_.write("pubring", starter::publicRecord(key_));
    const std::string secretRing_ = folder_.write("secring", starter::secretRecord(key_, ""));
    const std::string order_ = folder_.write("order", "[PAYMENT]");
    rsa::Engine engine_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Client client;
    const std::string bytes(data, data + size);
    client.receive(bytes);
    client.useAsKeyring(bytes);
    client.useDamagedKey(bytes);
    client.useInventedKey(bytes);
    return 0;
}
