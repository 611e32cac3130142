#include "crypto/ukt/packer.h"

#include "crypto/ukt/layout.h"
#include "crypto/ukt/ukt.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace ukt {
namespace {

constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kChunk = 1 << 20;
constexpr int kRawDeflate = -15;  // window bits: a raw stream, neither zlib's header nor gzip's
constexpr int kOtherFailure = -1;
// Deflate cannot shrink anything by more than about this factor, so a larger claim is a lie.
constexpr std::uint64_t kMostInflation = 1032;

void putWord(std::string& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

std::uint32_t wordAt(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint32_t crcOf(std::string_view bytes)
{
    uLong crc = crc32(0, nullptr, 0);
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

bool isPacked(std::string_view data)
{
    return data.substr(0, kPackedTag.size()) == kPackedTag;
}

int pack(std::string_view data, std::string& packed, const PackProgress& progress)
{
    try {
        z_stream stream{};
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawDeflate, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return ZBR_OUT_OF_MEMORY;
        const std::unique_ptr<z_stream, DeflateEnd> end(&stream);

        std::string body;
        body.resize(deflateBound(&stream, static_cast<uLong>(data.size())));
        stream.next_out = reinterpret_cast<Bytef*>(body.data());
        stream.avail_out = static_cast<uInt>(body.size());
        std::size_t read = 0;
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            const std::size_t size = std::min(kChunk, data.size() - read);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + read));
            stream.avail_in = static_cast<uInt>(size);
            const bool last = read + size == data.size();
            status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR || (status == Z_BUF_ERROR && stream.avail_out == 0))
                return kOtherFailure;
            read += size - stream.avail_in;
            if (progress)
                progress(read, stream.total_out);
        }
        body.resize(stream.total_out);

        packed.clear();
        packed.reserve(kHeaderSize + body.size());
        packed += kPackedTag;
        putWord(packed, kHeaderSize);
        putWord(packed, static_cast<std::uint32_t>(body.size()));
        putWord(packed, crcOf(body));
        putWord(packed, static_cast<std::uint32_t>(data.size()));
        putWord(packed, crcOf(data));
        packed += body;
        return 0;
    } catch (const std::bad_alloc&) {
        return ZBR_OUT_OF_MEMORY;
    }
}

int unpack(std::string_view packed, std::string& data)
{
    if (!isPacked(packed) || packed.size() < kHeaderSize)
        return kOtherFailure;
    const std::uint32_t headerSize = wordAt(packed, 4);
    const std::uint32_t packedSize = wordAt(packed, 8);
    const std::uint32_t packedCrc = wordAt(packed, 12);
    const std::uint32_t size = wordAt(packed, 16);
    const std::uint32_t crc = wordAt(packed, 20);
    if (headerSize < kHeaderSize || headerSize > packed.size() || packedSize != packed.size() - headerSize)
        return kOtherFailure;
    const std::string_view body = packed.substr(headerSize);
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
        if (stream.total_out != size)
            return ZBR_BAD_PACKED_SIZE;
        return crcOf(data) == crc ? 0 : kOtherFailure;
    } catch (const std::bad_alloc&) {
        return ZBR_OUT_OF_MEMORY;
    }
}

}  // namespace ukt
