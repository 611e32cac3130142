/*
 * Packs data into a raw deflate stream behind a header of sizes and checksums, and unpacks it
 * again. Packing pulls pieces from a source and collects output in pieces of up to 1 MiB; the
 * in-memory version feeds the same routine with slices and joins the result. Unpacking tests the
 * header fields and the packed checksum before it inflates, then the size and checksum of what
 * came out.
 */
#include "crypto/ukt/packer.h"

#include "crypto/ukt/layout.h"
#include "crypto/ukt/ukt.h"
#include "platform/os/byte_order.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace ukt {
namespace {

constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kTaggedHeaderSize = kHeaderSize + 4;
/// The last word of the longer header: the data was packed only because it began with the tag.
constexpr std::uint32_t kPackedForTag = 1;
constexpr std::size_t kChunk = 1 << 20;
constexpr int kRawDeflate = -15;  // window bits: a raw stream, neither zlib's header nor gzip's
constexpr int kOtherFailure = -1;
// Deflate cannot shrink anything by more than about this factor, so a larger claim is a lie.
constexpr std::uint64_t kMostInflation = 1032;

constexpr std::size_t kWordSize = 4;

void putWord(std::string& bytes, std::uint32_t value)
{
    bytes += platform::littleEndian(value, kWordSize);
}

std::uint32_t crcOf(std::string_view bytes)
{
    uLong crc = crc32(0, nullptr, 0);
    // zlib takes lengths as uInt, which can be narrower than size_t, so the bytes are fed in
    // chunks that fit.
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        const std::size_t size = std::min(kChunk, bytes.size() - at);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(size));
    }
    return static_cast<std::uint32_t>(crc);
}

struct DeflateEnd {
    void operator()(z_stream* stream) const { deflateEnd(stream); }
};
struct InflateEnd {
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

}  // namespace

// Data shorter than the tag gives a shorter substring, which compares unequal, so it needs no
// length check.
bool isPacked(std::string_view data)
{
    return data.substr(0, kPackedTag.size()) == kPackedTag;
}

int pack(const PieceSource& data, PackedPieces& packed, PackReason reason, const PackProgress& progress)
{
    try {
        z_stream stream{};
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawDeflate, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return ZBR_OUT_OF_MEMORY;
        // Declared after the stream, so it is destroyed first and releases zlib's state on every
        // way out, exceptions included.
        const std::unique_ptr<z_stream, DeflateEnd> end(&stream);

        packed.clear();
        packed.emplace_back();  // the header, once the sizes are known
        uLong dataCrc = crc32(0, nullptr, 0);
        uLong packedCrc = crc32(0, nullptr, 0);
        std::uint64_t read = 0;
        // Only an empty piece from the source leads to Z_FINISH, and only that ends the loop, so a
        // source must finish with one.
        for (int status = Z_OK; status != Z_STREAM_END;) {
            const std::optional<std::string_view> piece = data();
            if (!piece)
                return kOtherFailure;
            const bool last = piece->empty();
            dataCrc = crc32(dataCrc, reinterpret_cast<const Bytef*>(piece->data()), static_cast<uInt>(piece->size()));
            // The inner loop runs until this input is used up, so the source may reuse its buffer
            // at the next call. A piece's size must fit uInt.
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece->data()));
            stream.avail_in = static_cast<uInt>(piece->size());
            do {
                if (packed.size() == 1 || packed.back().size() == kChunk) {
                    packed.emplace_back();
                    packed.back().reserve(kChunk);
                }
                std::string& out = packed.back();
                const std::size_t before = out.size();
                // Opens the rest of the piece for deflate; the later resize cuts it back to what
                // was written. With 1000 bytes there and 500 added, the size ends at 1500. The
                // reserved capacity keeps these resizes from moving the data.
                out.resize(kChunk);
                stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
                stream.avail_out = static_cast<uInt>(kChunk - before);
                status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                // Z_BUF_ERROR is let through on purpose: it only means this call had nothing to
                // do, as when the previous one filled the output exactly and nothing was left
                // pending.
                if (status == Z_STREAM_ERROR)
                    return kOtherFailure;
                out.resize(kChunk - stream.avail_out);
                packedCrc = crc32(packedCrc, reinterpret_cast<const Bytef*>(out.data() + before),
                                  static_cast<uInt>(out.size() - before));
            } while (stream.avail_in > 0 || stream.avail_out == 0 || (last && status != Z_STREAM_END));
            read += piece->size();
            if (progress)
                progress(static_cast<std::size_t>(read), stream.total_out);
        }
        // Keeps the unpacked size within nine digits, and so well within the header's 32-bit word.
        // It is tested after the loop because a source does not tell its size beforehand.
        if (read > kLongestData)
            return kOtherFailure;

        std::string& header = packed.front();
        header += kPackedTag;
        putWord(header, reason == PackReason::Asked ? kHeaderSize : kTaggedHeaderSize);
        putWord(header, static_cast<std::uint32_t>(stream.total_out));
        putWord(header, static_cast<std::uint32_t>(packedCrc));
        putWord(header, static_cast<std::uint32_t>(read));
        putWord(header, static_cast<std::uint32_t>(dataCrc));
        if (reason == PackReason::Tag)
            putWord(header, kPackedForTag);
        return 0;
    } catch (const std::bad_alloc&) {
        return ZBR_OUT_OF_MEMORY;
    }
}

int pack(std::string_view data, std::string& packed, PackReason reason, const PackProgress& progress)
{
    std::size_t at = 0;
    PackedPieces pieces;
    const int code = pack(
        [&]() -> std::optional<std::string_view> {
            // Once `at` reaches the end, substr yields an empty view, which is the end mark the
            // other version waits for. Data of 2.5 MiB gives pieces of 1, 1 and 0.5 MiB, then the
            // empty one.
            const std::string_view piece = data.substr(at, kChunk);
            at += piece.size();
            return piece;
        },
        pieces, reason, progress);
    // Whatever was produced is joined even after a failure, so the result is meaningful only when
    // the code is 0.
    packed.clear();
    for (const std::string& piece : pieces)
        packed += piece;
    return code;
}

int unpack(std::string_view packed, std::string& data, PackReason* reason)
{
    if (!isPacked(packed) || packed.size() < kHeaderSize)
        return kOtherFailure;
    const std::uint32_t headerSize = platform::getLittleEndian(packed, 4, kWordSize);
    const std::uint32_t packedSize = platform::getLittleEndian(packed, 8, kWordSize);
    const std::uint32_t packedCrc = platform::getLittleEndian(packed, 12, kWordSize);
    const std::uint32_t size = platform::getLittleEndian(packed, 16, kWordSize);
    const std::uint32_t crc = platform::getLittleEndian(packed, 20, kWordSize);
    // The order matters: headerSize is known not to exceed the data before it is subtracted.
    // Header sizes other than 24 and 28 are accepted as long as the packed size accounts for all
    // the rest.
    if (headerSize < kHeaderSize || headerSize > packed.size() || packedSize != packed.size() - headerSize)
        return kOtherFailure;
    // The extra word is read only when the header is long enough to hold it. The reason is set
    // before the body is checked, so it may be filled in even when unpacking fails.
    if (reason)
        *reason = headerSize >= kTaggedHeaderSize &&
                          platform::getLittleEndian(packed, kHeaderSize, kWordSize) == kPackedForTag
                      ? PackReason::Tag
                      : PackReason::Asked;
    const std::string_view body = packed.substr(headerSize);
    // Tested before the output is allocated, so a short body cannot demand a huge buffer: 1000
    // packed bytes may claim at most 1,032,024.
    if (size > kLongestData || size > kMostInflation * body.size() + kHeaderSize)
        return ZBR_BAD_PACKED_SIZE;
    if (crcOf(body) != packedCrc)
        return kOtherFailure;
    try {
        z_stream stream{};
        if (inflateInit2(&stream, kRawDeflate) != Z_OK)
            return ZBR_OUT_OF_MEMORY;
        const std::unique_ptr<z_stream, InflateEnd> end(&stream);
        data.assign(size, '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
        stream.avail_in = static_cast<uInt>(body.size());
        stream.next_out = reinterpret_cast<Bytef*>(data.data());
        stream.avail_out = static_cast<uInt>(data.size());
        int status = inflate(&stream, Z_FINISH);
        // The output is full but the stream has not reported its end. One spare byte settles it:
        // the size was right only if the stream now ends without writing that byte.
        if (status == Z_BUF_ERROR && stream.avail_out == 0) {
            // More than it claims: see whether the stream goes on.
            char probe;
            stream.next_out = reinterpret_cast<Bytef*>(&probe);
            stream.avail_out = 1;
            status = inflate(&stream, Z_FINISH);
            if (status != Z_STREAM_END || stream.avail_out != 1)
                return ZBR_BAD_PACKED_SIZE;
        } else if (status != Z_STREAM_END) {
            return status == Z_MEM_ERROR ? ZBR_OUT_OF_MEMORY : kOtherFailure;
        }
        // Catches the opposite case, a stream that ended before filling the recorded size.
        if (stream.total_out != size)
            return ZBR_BAD_PACKED_SIZE;
        return crcOf(data) == crc ? 0 : kOtherFailure;
    } catch (const std::bad_alloc&) {
        return ZBR_OUT_OF_MEMORY;
    }
}

}  // namespace ukt
