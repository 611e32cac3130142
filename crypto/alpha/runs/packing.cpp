/*
 * Packs a signed document into a zlib stream behind a short mark and restores it on the way back.
 * The mark alone tells a packed text from a plain one, so the unpacking hands back unchanged
 * whatever does not begin with it. Output of the inflation is collected block by block under a
 * limit that follows from the length of the stream.
 */
#include "crypto/alpha/runs/packing.h"

#include <string_view>

#include <zlib.h>

namespace sealalpha {
namespace {

constexpr std::string_view kPackMark = "ILZPK";
constexpr int kBestCompression = 9;

// Deflate cannot shrink anything by more than about 1032 to 1, so a stream that inflates beyond that is no document.
constexpr std::size_t kLargestRatio = 1100;
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

std::string packForBank(std::string signedDocument)
{
    if (signedDocument.size() < kPackedFrom)
        return signedDocument;
    // The worst-case length gives compress2 enough room. The call then overwrites size with the
    // length really used, and the last resize cuts the spare bytes off.
    uLongf size = compressBound(signedDocument.size());
    std::string packed(kPackMark.size() + size, '\0');
    auto* target = reinterpret_cast<Bytef*>(packed.data() + kPackMark.size());
    if (compress2(target, &size, reinterpret_cast<const Bytef*>(signedDocument.data()), signedDocument.size(),
                  kBestCompression) != Z_OK)
        throw std::bad_alloc();
    packed.replace(0, kPackMark.size(), kPackMark);
    packed.resize(kPackMark.size() + size);
    return packed;
}

std::optional<std::string> unpackFromBank(std::string decrypted)
{
    if (!std::string_view(decrypted).starts_with(kPackMark))
        return decrypted;
    const std::string_view stream = std::string_view(decrypted).substr(kPackMark.size());
    // A stream of 100 bytes may grow to 100 * 1100 + 65536 = 175536 bytes. The extra block leaves
    // room for very short streams.
    const std::size_t limit = stream.size() * kLargestRatio + kBlock;

    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK)
        return std::nullopt;
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    inflater.avail_in = static_cast<uInt>(stream.size());
    std::string plain;
    int result = Z_OK;
    while (result == Z_OK && plain.size() <= limit) {
        const std::size_t done = plain.size();
        plain.resize(done + kBlock);
        inflater.next_out = reinterpret_cast<Bytef*>(plain.data() + done);
        inflater.avail_out = kBlock;
        result = inflate(&inflater, Z_NO_FLUSH);
        // What inflate left unused in avail_out is cut off, so the next round appends right behind
        // the real data.
        plain.resize(done + kBlock - inflater.avail_out);
        if (result == Z_BUF_ERROR && inflater.avail_in == 0)
            break;
    }
    inflateEnd(&inflater);
    // Only a whole stream, and nothing after it, is the document.
    if (result != Z_STREAM_END || inflater.avail_in != 0 || plain.size() > limit)
        return std::nullopt;
    return plain;
}

}  // namespace sealalpha
