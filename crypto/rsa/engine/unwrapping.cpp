#include "crypto/rsa/engine/unwrapping.h"

#include "crypto/rsa/engine/compression.h"
#include "crypto/rsa/engine/encryption.h"
#include "crypto/rsa/engine/literal.h"
#include "crypto/rsa/engine/signature.h"
#include "crypto/rsa/engine/work_files.h"

namespace rsa {
namespace {

// A compressed packet can be made to unpack into itself.
constexpr int kDeepestNesting = 64;

bool decompressFile(Source& message, const Sink& output, Protocol& protocol)
{
    const auto algorithm = message.enterPacket() ? message.take(1) : std::nullopt;
    if (!algorithm)
        return protocol.fail(texts::kCutShort, message.path());
    if (algorithm->front() != kDeflateAlgorithm)
        return protocol.fail("\a\nUnrecognized compression algorithm.\n"
                             "This may require a newer version of this program.\n");
    if (!inflateFile(message, output, protocol))
        return protocol.fail("\nCompression/decompression error\n");
    protocol.tick();
    return true;
}

bool stripLiteral(Source& message, const Sink& output, Protocol& protocol)
{
    const auto head = enterLiteral(message);
    if (!head)
        return protocol.fail("\n\a'%s' is not a literal plaintext file.\n", message.path());
    if (!isKnown(head->mode))
        return protocol.fail(texts::kUnsupportedVersion);
    return copyLiteralData(message, head->mode, output);
}

void require(bool done, EngineExitCode otherwise)
{
    if (!done)
        throw EngineExit{otherwise};
}

/// Removes the outermost layer. True when what it held is the document itself.
bool unwrapLayer(Call& call, Source& message, const Sink& output)
{
    Protocol& protocol = call.protocol;
    switch (message.nextPacketType()) {
    case PacketType::SessionKey:
        protocol.write("\nFile is encrypted.  Secret key is required to read it. ");
        require(decryptPke(call, message, output), EngineExitCode::DecryptionFailed);
        return false;
    case PacketType::Signature: {
        protocol.write("\nFile has signature.  Public key is required to check signature. ");
        const auto heldDocument = checkSignature(call, message, output);
        require(heldDocument.has_value(), EngineExitCode::SignatureUnreadable);
        return *heldDocument;
    }
    case PacketType::Encrypted:
        protocol.write("\nFile is conventionally encrypted.  ");
        require(decryptConventional(call, message, output), EngineExitCode::ConventionalDecryptionFailed);
        return false;
    case PacketType::Compressed:
        require(decompressFile(message, output, protocol), EngineExitCode::DecompressionFailed);
        return false;
    default:
        require(stripLiteral(message, output, protocol), EngineExitCode::FileError);
        return true;
    }
}

bool isKeyring(const Source& source)
{
    const std::string start = source.peek(1);
    return start == "\x95" || start == "\x99";
}

bool hasLayer(const Source& source)
{
    const PacketType type = source.nextPacketType();
    return looksLikeMessage(source.peek(1)) && type != PacketType::PublicKey && type != PacketType::SecretKey;
}

void describeResult(Call& call, const Source& result)
{
    call.protocol.write("\nPlaintext filename: %s", call.output);
    const PacketType type = result.nextPacketType();
    if (type == PacketType::PublicKey)
        call.protocol.write("\nPlaintext file '%s' looks like it contains a public key.", call.output);
    else if (const auto format = archiveFormatOf(result))
        call.protocol.write("\nPlaintext file '%s' looks like a %s file.", call.output, *format);
    else if (type == PacketType::SessionKey || type == PacketType::Signature || type == PacketType::Encrypted)
        call.protocol.write("\n\aOutput file '%s' may contain more ciphertext or signature.", call.output);
}

EngineExitCode saveResult(Call& call, const Source& result)
{
    describeResult(call, result);
    OutputFile output(call);
    require(result.copyTo(output.sink()), EngineExitCode::FileError);
    output.save();
    return EngineExitCode::Success;
}

}  // namespace

EngineExitCode rsaDecryptFile(Call& call, Source message)
{
    std::unique_ptr<TempFile> layer;
    Source current = std::move(message);  // closed before the file behind it is removed
    for (int depth = 0; hasLayer(current); ++depth) {
        if (depth == kDeepestNesting) {
            call.protocol.write("\n\aError: '%s' is nested too deeply.\n", call.input);
            return EngineExitCode::FileError;
        }
        auto inner = std::make_unique<TempFile>(call);
        const bool isDocument = unwrapLayer(call, current, inner->sink());
        current = inner->read();
        layer = std::move(inner);
        if (isDocument)
            return saveResult(call, current);
    }

    if (isKeyring(current)) {
        call.protocol.write("\nFile contains key(s).  Contents follow...");
        return EngineExitCode::Success;
    }
    if (layer)
        return saveResult(call, current);
    call.protocol.write("\a\nError: '%s' is not a ciphertext, signature, or key file.\n", call.input);
    return EngineExitCode::FileError;
}

}  // namespace rsa
