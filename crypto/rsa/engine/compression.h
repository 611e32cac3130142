#pragma once

// Raw deflate streams.

#include "crypto/rsa/engine/protocol.h"
#include "crypto/rsa/engine/source.h"

#include <memory>

struct z_stream_s;

namespace rsa {

/// Never looks back farther than the 8 KB that the bank's decompressor keeps.
class Deflater {
public:
    Deflater(Sink output, Protocol& protocol);
    ~Deflater();

    void write(std::string_view bytes);
    void finish();

private:
    void run(std::string_view bytes, int flush);

    Sink output_;
    Protocol& protocol_;
    std::unique_ptr<z_stream_s> stream_;
    Secret buffer_;
};

/// False when the stream is damaged or cut short.
[[nodiscard]] bool inflateFile(const Source& input, const Sink& output, Protocol& protocol);

}  // namespace rsa
