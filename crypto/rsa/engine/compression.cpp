/*
 * Turns bytes into a raw deflate stream and back with zlib, handing the result to a sink one
 * buffer at a time. Both directions go through pump(), which drives the given zlib step over one
 * piece of input. A Deflater takes its data through write() and needs finish() last, as that
 * writes the end of the stream; inflateFile() does the whole way back in one call.
 */
#include "crypto/rsa/engine/compression.h"

#include "crypto/rsa/engine/exit_code.h"

#define ZLIB_CONST
#include <zlib.h>

namespace rsa {
namespace {

constexpr int kLevel = 5;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kBufferSize = 64 * 1024;

// Negative: no header or trailer around the stream.
constexpr int kWrittenWindowBits = -13;
// The largest window that deflate allows, 2^15 = 32 KB, so streams written with a smaller one,
// such as the 2^13 = 8 KB above, can be read too.
constexpr int kReadWindowBits = -15;

[[noreturn]] void endWithoutMemory(Protocol& protocol)
{
    protocol.write("\nOut of memory\n");
    throw EngineExit{EngineExitCode::NoResources};
}

/// Feeds some bytes to deflate() or inflate() until they are used up, and gives its last result.
int pump(z_stream& stream, int (*step)(z_streamp, int), int flush, std::string_view bytes, Secret& buffer,
         const Sink& output)
{
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    int result = Z_OK;
    // A full buffer may mean that zlib holds more output, so the loop goes on until a step leaves
    // room.
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        result = step(&stream, flush);
        output(buffer.view().substr(0, buffer.size() - stream.avail_out));
    } while (result == Z_OK && stream.avail_out == 0);
    // If the last output filled the buffer exactly, the next step finds nothing to do and gives
    // Z_BUF_ERROR, which is no failure here.
    return result == Z_BUF_ERROR ? Z_OK : result;  // only a call for more input
}

}  // namespace

Deflater::Deflater(Sink output, Protocol& protocol)
    : output_(std::move(output)), protocol_(protocol), stream_(std::make_unique<z_stream>()), buffer_(kBufferSize)
{
    if (deflateInit2(stream_.get(), kLevel, Z_DEFLATED, kWrittenWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        endWithoutMemory(protocol);
}

Deflater::~Deflater()
{
    deflateEnd(stream_.get());
}

void Deflater::write(std::string_view bytes)
{
    run(bytes, Z_NO_FLUSH);
}

void Deflater::finish()
{
    run({}, Z_FINISH);
}

void Deflater::run(std::string_view bytes, int flush)
{
    // Z_FINISH has succeeded only at Z_STREAM_END, while a plain write must stay at Z_OK.
    if (pump(*stream_, deflate, flush, bytes, buffer_, output_) == (flush == Z_FINISH ? Z_STREAM_END : Z_OK))
        return;
    protocol_.write("\nCompression/decompression error\n");
    throw EngineExit{EngineExitCode::CompressionFailed};
}

bool inflateFile(const Source& input, const Sink& output, Protocol& protocol)
{
    z_stream stream{};
    if (inflateInit2(&stream, kReadWindowBits) != Z_OK)
        endWithoutMemory(protocol);
    // Set up only after inflateInit2() succeeded; it frees zlib's state even when the sink throws.
    const std::unique_ptr<z_stream, int (*)(z_streamp)> closer(&stream, inflateEnd);

    Secret buffer(kBufferSize);
    int result = Z_OK;
    const bool read = input.copyTo([&](std::string_view bytes) {
        // Once the stream has ended or failed, the bytes that follow are read but ignored.
        if (result == Z_OK)
            result = pump(stream, inflate, Z_NO_FLUSH, bytes, buffer, output);
    });
    if (result == Z_MEM_ERROR)
        endWithoutMemory(protocol);
    // A stream cut short leaves the result at Z_OK although the whole file was read, so both
    // conditions are needed.
    return read && result == Z_STREAM_END;
}

}  // namespace rsa
