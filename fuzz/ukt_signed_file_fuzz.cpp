// Any bytes as a signed file, or as the data of one that is signed soundly, give a code: never a crash, and a
// signer only where the user really signed.

#include "crypto/ukt/key_files.h"
#include "crypto/ukt/signed_file.h"
#include "fuzz/ukt_keys.h"

#include <cstdint>
#include <string_view>

namespace {

enum Mode : unsigned char { AsFile, AsSignedData, Modes };

void check(const fuzz::UktKeys& keys, const std::string& file)
{
    DContext* context = keys.decoding();
    (void)I_ZBRVerifySignFile(context, file.c_str());
    fuzz::UktKeys::query(context);
    I_ZBRFree(reinterpret_cast<void**>(&context));

    EContext* encoding = keys.encoding();
    const std::string encoded = keys.folder.path("encoded");
    if (I_ZBREncodeFile(encoding, file.c_str(), encoded.c_str()) == 0) {
        DContext* decoding = keys.decoding();
        (void)I_ZBRDecodeFile(encoded.c_str(), keys.folder.path("decoded").c_str(), decoding);
        fuzz::UktKeys::query(decoding);
        I_ZBRFree(reinterpret_cast<void**>(&decoding));
    }
    I_ZBRFree(reinterpret_cast<void**>(&encoding));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::UktKeys keys;
    const ukt::UserKey& user = keys.user;
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file(bytes);
    if (data[0] % Modes == AsSignedData) {
        const auto signature = ukt::signData(bytes, user.secret);
        if (!signature)
            std::abort();
        file = ukt::signedHeader(bytes.size()) + file;
        file.append(reinterpret_cast<const char*>(signature->data()), signature->size());
    }
    const std::string path = keys.folder.write("signed", file);
    check(keys, path);

    // Signing it adds a signature to what looks signed, and signs anything else whole.
    EContext* context = nullptr;
    if (I_ZBRCreateEContext(&context) != 0)
        std::abort();
    (void)I_ZBRMakeSignFile(context, path.c_str(), keys.folder.path("resigned").c_str(), keys.keys.c_str(),
                            keys.keys.c_str(), keys.kName, keys.kPassword);
    I_ZBRFree(reinterpret_cast<void**>(&context));
    return 0;
}
