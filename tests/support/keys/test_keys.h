#pragma once

#include "crypto/rsa/engine/engine.h"
#include "starter/keys/key_maker.h"
#include "tests/support/folders.h"

namespace test {

/// The key of that user ID, made once per process.
const starter::NamedKey& keyOf(std::string_view userId);

/// Somebody with an engine and a folder of their own, which holds the rings "pubring" and "secring".
class KeyHolder {
public:
    KeyHolder(const std::vector<std::string>& known, const std::vector<std::string>& owned,
              std::string_view passPhrase);

    // These go through the files "in" and "out", leave their exit code in `code`, and give nothing after a failure.
    std::string sign(std::string_view bytes, std::string_view userId);
    std::string encrypt(std::string_view bytes, const std::vector<std::string>& recipients);
    std::string decode(std::string_view bytes);

    [[nodiscard]] std::string protocol() const { return folder.read("protocol.txt"); }

    const TempFolder folder;
    rsa::Engine engine;
    std::string passPhrase;
    rsa::EngineExitCode code = rsa::EngineExitCode::Success;

private:
    std::string outputOf(rsa::Operation operation, std::string_view bytes, const std::vector<std::string>& list);
};

}  // namespace test
