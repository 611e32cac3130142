#include "platform/certs/certs.h"
#include "tests/support/folders.h"

#include <cstdlib>

namespace {

using namespace platform::certs;

/// A carrier made once for the whole run, so that every input meets a real key.
const Keys& someKeys()
{
    static const test::TempFolder folder;
    static const Keys keys = [] {
        const std::string carrier = folder.path("keys/");
        if (createCarrier(carrier, false) != Code::Ok || !generateKey(carrier, {"ECR3410", ""}))
            std::abort();
        return std::move(*Keys::load(carrier, ""));
    }();
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const Verification verification = verify(input, Trust());
    // Whatever is not a signed message comes out untouched, and nothing unknown is ever valid.
    if (verification.code == Code::NotSigned && verification.content != input)
        std::abort();
    for (const SignerCheck& signer : verification.signers) {
        if (signer.state == SignerState::Valid)
            std::abort();
    }
    static_cast<void>(decrypt(input, someKeys()));
    return 0;
}
