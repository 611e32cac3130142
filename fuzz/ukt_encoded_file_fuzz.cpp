// Any bytes as an encrypted file, or as the body of one that opens soundly, give a code: never a crash.

#include "crypto/ukt/encoded_file.h"
#include "crypto/ukt/layout.h"
#include "fuzz/ukt_keys.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

namespace gost = platform::gost;

// Modes is the count, used as the divisor that turns any first byte into a mode: 3 % 2 = 1 is
// AsBody.
enum Mode : unsigned char { AsFile, AsBody, Modes };

std::string bytesOf(const auto& array)
{
    return std::string(reinterpret_cast<const char*>(array.data()), array.size());
}

/// An encrypted file for the user, from the user, whose body before enciphering is the given bytes and their hash.
std::string encryptedAround(std::string_view inner, const ukt::UserKey& user)
{
    // A fixed session key keeps the file the same for the same input and user.
    gost::CipherKey session{};
    session[0] = 1;
    const auto mutual = gost::mutualKey(user.secret, user.publicKey);
    if (!mutual)
        std::abort();
    // The key that wraps the session key is the leading part of the mutual key, as much as a
    // cipher key holds.
    gost::CipherKey kek;
    std::memcpy(kek.data(), mutual->data(), kek.size());
    // Both hashes are taken over plain bytes, so they must be joined on before the enciphering in
    // place below.
    std::string wrapped = bytesOf(session) + bytesOf(gost::hashWithTestParameters(bytesOf(session)));
    std::string body = std::string(inner) + bytesOf(gost::hashWithTestParameters(inner));
    if (!gost::encryptCfb(kek, ukt::kGammaIv, wrapped) || !gost::encryptCfb(session, ukt::kGammaIv, body))
        std::abort();
    // The header gives the sizes of the wrapped key and the key id, which follow the body in that
    // order; the body's own size is not written.
    return "02" + ukt::numberField(wrapped.size(), 13, '\0') + ukt::numberField(ukt::kKeyIdSize, 13, '\0') + body +
           wrapped + bytesOf(user.keyId);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::UktKeys keys;
    const ukt::UserKey& user = keys.user;
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string file = data[0] % Modes == AsBody ? encryptedAround(bytes, user) : std::string(bytes);
    const std::string path = keys.folder.write("encoded", file);

    DContext* named = nullptr;
    if (I_ZBRCreateDContext(&named, path.c_str()) == 0) {
        (void)I_ZBRAddToDContext(named, keys.keys.c_str(), keys.keys.c_str(), keys.kName, keys.kPassword,
                                 keys.keys.c_str(), nullptr, 1);
        I_ZBRFree(reinterpret_cast<void**>(&named));
    }
    DContext* context = keys.decoding();
    (void)I_ZBRDecodeFile(path.c_str(), keys.folder.path("decoded").c_str(), context);
    // The decoding result is ignored, so the queries also run on a context whose operation failed.
    fuzz::UktKeys::query(context);
    I_ZBRFree(reinterpret_cast<void**>(&context));
    return 0;
}
