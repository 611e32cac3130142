// Any bytes as pubkeys.ukt or seckeys.ukt, or as damage to fresh ones, give a code: never a crash.

#include "fuzz/ukt_keys.h"

#include <cstdint>
#include <string_view>

namespace {

// Modes is the count: a first byte of 6 gives 6 % 4 = 2, DamagedPublic.
enum Mode : unsigned char { PublicFile, SecretFile, DamagedPublic, DamagedSecret, Modes };

/// Flips the bits that pairs of bytes name: a position (two bytes), then the bits to flip.
std::string damaged(std::string file, std::string_view bytes)
{
    // Bytes 01 02 80 name position 258, which in a file of 100 bytes is 58, and flip its top bit.
    // One or two bytes left over are ignored.
    for (std::size_t at = 0; at + 3 <= bytes.size() && !file.empty(); at += 3) {
        const auto position = static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                                       static_cast<unsigned char>(bytes[at + 1]));
        file[position % file.size()] ^= bytes[at + 2];
    }
    return file;
}

void readKeys(const fuzz::UktKeys& keys)
{
    const char* folder = keys.keys.c_str();
    char created[11];
    char valid[11];
    char id[65];
    char key[201];
    char name[64];
    int count = 0;
    (void)I_ZBRGetKey(folder, folder, keys.kName, keys.kPassword, created, valid, id, key);
    (void)I_ZBRGetKey(folder, nullptr, keys.kName, nullptr, created, valid, id, key);
    // The count comes from a file that may be damaged, hence the limit of 50. The loop also asks
    // for the index equal to the count.
    if (I_ZBRGetCountPubKey(folder, &count) == 0)
        for (int index = 0; index <= count && index < 50; ++index)
            (void)I_ZBRGetPubKeyFromNumber(folder, name, index);
    // Naming the folder, though it is the default one, lets decoding() return a context even when
    // the keys cannot be added; without it a damaged file would abort the run.
    DContext* context = keys.decoding(folder);
    fuzz::UktKeys::query(context);
    I_ZBRFree(reinterpret_cast<void**>(&context));
    (void)I_ZBRChangeContPsw(folder, keys.kName, keys.kPassword, keys.kPassword);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::UktKeys keys;
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string publicKeys = keys.publicKeys;
    std::string secretKeys = keys.secretKeys;
    switch (data[0] % Modes) {
    case PublicFile:
        publicKeys = bytes;
        break;
    case SecretFile:
        secretKeys = bytes;
        break;
    case DamagedPublic:
        publicKeys = damaged(publicKeys, bytes);
        break;
    case DamagedSecret:
        secretKeys = damaged(secretKeys, bytes);
        break;
    }
    // Both files are written for every input, the unchanged one too, because the calls below work
    // on the folder and may have changed it last time.
    keys.folder.write("keys/pubkeys.ukt", publicKeys);
    keys.folder.write("keys/seckeys.ukt", secretKeys);
    readKeys(keys);
    (void)I_ZBRAddPubKey(keys.keys.c_str(), "Bank", keys.folder.write("record", bytes).c_str());
    return 0;
}
