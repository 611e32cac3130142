/*
 * Gives a test an engine whose key rings are built from cached keys, and runs operations through
 * files. The constructor writes both rings, tells the engine where they and the temporary folder
 * are, and only then calls Init.
 */
#include "tests/support/keys/test_keys.h"

#include <filesystem>
#include <map>

namespace test {

// Map nodes do not move, so a returned reference stays valid while more keys are added.
const starter::NamedKey& keyOf(std::string_view userId)
{
    static std::map<std::string, starter::NamedKey, std::less<>> keys;
    const auto found = keys.find(userId);
    return found != keys.end() ? found->second : keys.emplace(userId, starter::makeKey(userId)).first->second;
}

KeyHolder::KeyHolder(const std::vector<std::string>& known, const std::vector<std::string>& owned,
                     std::string_view passPhrase)
    : passPhrase(passPhrase)
{
    std::string publicRing;
    for (const std::string& userId : known)
        publicRing += starter::publicRecord(keyOf(userId));
    std::string secretRing;
    for (const std::string& userId : owned)
        secretRing += starter::secretRecord(keyOf(userId), passPhrase);

    engine.rsaFunction(rsa::Operation::SetPublic, folder.write("pubring", publicRing));
    engine.rsaFunction(rsa::Operation::SetSecret, folder.write("secring", secretRing));
    engine.rsaFunction(rsa::Operation::SetTemp, folder.path());
    engine.rsaFunction(rsa::Operation::Init);
}

std::string KeyHolder::sign(std::string_view bytes, std::string_view userId)
{
    return outputOf(rsa::Operation::Sign, bytes, {std::string(userId), passPhrase});
}

std::string KeyHolder::encrypt(std::string_view bytes, const std::vector<std::string>& recipients)
{
    return outputOf(rsa::Operation::Code, bytes, recipients);
}

std::string KeyHolder::decode(std::string_view bytes)
{
    return outputOf(rsa::Operation::Decode, bytes, {passPhrase});
}

// The list differs by operation: signer and pass phrase for Sign, recipients for Code, the pass
// phrase alone for Decode.
std::string KeyHolder::outputOf(rsa::Operation operation, std::string_view bytes, const std::vector<std::string>& list)
{
    // Without this, an operation that fails before writing would hand back the previous call's
    // output.
    std::filesystem::remove(folder.path("out"));
    code = engine.rsaFunction(operation, folder.write("in", bytes), folder.path("out"), list);
    return folder.read("out");
}

}  // namespace test
