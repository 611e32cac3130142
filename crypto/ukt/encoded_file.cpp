/*
 * Turns a signed file into an encrypted one for several recipients, and back. encodeFile checks
 * the signed layout, packs the data if needed, and streams the signature count, data, signatures
 * and hash through BodyWriter. It then appends the wrapped keys and key IDs that wrapSessionKey
 * has gathered in the context, so recipients must be added before encoding. decodeFile splits the
 * file, finds the session key by trying the context's slots, deciphers the body in its own buffer
 * and writes the data only after a slot is marked as signer.
 */
#include "crypto/ukt/encoded_file.h"

#include "crypto/ukt/context.h"
#include "crypto/ukt/layout.h"
#include "crypto/ukt/packer.h"
#include "crypto/ukt/signed_file.h"
#include "crypto/ukt/storage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ukt {
namespace {

namespace gost = platform::gost;

constexpr std::string_view kEncodedTag = "02";
constexpr std::size_t kLengthSize = 13;
// 28 bytes: the tag, then the lengths of the wrapped keys and of the key IDs.
constexpr std::size_t kHeaderSize = 2 + 2 * kLengthSize;
constexpr std::size_t kCountSize = 16;
constexpr std::size_t kHashSize = 32;
constexpr std::size_t kSessionKeySize = 32;

constexpr const gost::Iv& kIv = kGammaIv;

// Only a view. Over a temporary, such as a hash just returned, it lasts to the end of the full
// expression and must be compared or copied there.
std::string_view bytesOf(const auto& array)
{
    return {reinterpret_cast<const char*>(array.data()), array.size()};
}

gost::CipherKey keyEncryptionKey(const gost::Point& mutual)
{
    gost::CipherKey key;
    std::memcpy(key.data(), mutual.data(), key.size());
    return key;
}

// The views point into the file's bytes and last only as long as that buffer.
struct EncodedParts {
    std::size_t bodySize = 0;
    std::string_view wrappedKeys;
    std::string_view keyIds;
};

/// 0, or the step code of a file that is not encrypted (1) or has a broken key block (2).
int splitEncoded(std::string_view file, EncodedParts& parts)
{
    // The size test comes first and keeps the field reads and the subtractions of kHeaderSize
    // below in range.
    if (file.size() < kHeaderSize || file.substr(0, kEncodedTag.size()) != kEncodedTag)
        return 1;
    const auto wrapped = readNumberField(file.substr(2, kLengthSize));
    const auto ids = readNumberField(file.substr(2 + kLengthSize, kLengthSize));
    if (!wrapped || !ids || *wrapped + *ids > file.size() - kHeaderSize)
        return 1;
    constexpr int kBadKeyBlock = 2;
    if (*wrapped % gost::kBlockSize != 0)
        return kBadKeyBlock;
    // The body has no length field and takes what remains. In a file of 1000 bytes with 128 of
    // wrapped keys and 64 of key IDs it has 1000 - 28 - 128 - 64 = 780, so the wrapped keys start
    // at 808 and the IDs at 936.
    parts.bodySize = file.size() - kHeaderSize - *wrapped - *ids;
    parts.wrappedKeys = file.substr(kHeaderSize + parts.bodySize, *wrapped);
    parts.keyIds = file.substr(kHeaderSize + parts.bodySize + *wrapped, *ids);
    return 0;
}

/// Step codes of decryption.
enum DecodeStep : int {
    // These numbers reach the caller as "codenum:" in the context's error text, so changing one
    // changes what is reported.
    kKeyUnwrapFailed = 3,
    kBodyDecipherFailed = 6,
    kBodyHashMismatch = 8,
    kNoSignature = 9,
    kNoKeyOpens = 10,
    kNoData = 11,
};

// Slots are not matched to wrapped keys beforehand, so each slot's mutual key is tried on each
// wrapped key. The right pair shows itself when the first 32 bytes hash to the last 32. A mismatch
// moves on to the next pair, but a cipher failure ends the whole search with step 3.
std::optional<gost::CipherKey> unwrapSessionKey(const ZbrContext& context, std::string_view wrappedKeys, int& step)
{
    for (const auto& slot : context.slots) {
        const gost::CipherKey kek = keyEncryptionKey(slot.mutualKey);
        // A tail shorter than a wrapped key is passed over: of 72 bytes, which splitEncoded lets
        // through, the first 64 are tried.
        for (std::size_t at = 0; at + kWrappedKeySize <= wrappedKeys.size(); at += kWrappedKeySize) {
            // A fresh copy for each try, because decryptCfb works in place and the next slot needs
            // the bytes as they were.
            std::string wrapped(wrappedKeys.substr(at, kWrappedKeySize));
            if (!gost::decryptCfb(kek, kIv, wrapped)) {
                step = kKeyUnwrapFailed;
                return std::nullopt;
            }
            const std::string_view key = std::string_view(wrapped).substr(0, kSessionKeySize);
            if (bytesOf(gost::hashWithTestParameters(key)) == std::string_view(wrapped).substr(kSessionKeySize)) {
                gost::CipherKey session;
                std::memcpy(session.data(), key.data(), session.size());
                return session;
            }
        }
    }
    step = kNoKeyOpens;
    return std::nullopt;
}

/// Deciphers the body in place and checks it, leaving the data and signatures: 0 or a step code.
int openBody(const ZbrContext& context, std::span<char> body, const EncodedParts& parts, SignedParts& inner)
{
    int step = 0;
    // The key search precedes the size check, so a body that is too short gives 8 only if some
    // slot opens a key, and otherwise 10.
    const auto session = unwrapSessionKey(context, parts.wrappedKeys, step);
    if (!session)
        return step;
    // The count field and the hash take 48 bytes; with fewer, the subtractions below would wrap
    // round.
    if (body.size() < kCountSize + kHashSize)
        return kBodyHashMismatch;
    if (!gost::decryptCfb(*session, kIv, body))
        return kBodyDecipherFailed;
    const std::string_view plain(body.data(), body.size());
    const std::string_view hashed = plain.substr(0, plain.size() - kHashSize);
    if (bytesOf(gost::hashWithTestParameters(hashed)) != plain.substr(hashed.size()))
        return kBodyHashMismatch;
    const auto count = readNumberField(plain.substr(0, kCountSize));
    // Tested by division before the count is multiplied, so signaturesSize cannot exceed what the
    // body holds and dataSize cannot wrap.
    if (!count || *count > (hashed.size() - kCountSize) / kSignatureSize)
        return kNoData;
    const std::size_t signaturesSize = *count * kSignatureSize;
    // With a count of 0, a body of 148 bytes has 116 hashed bytes, of which 100 are data.
    const std::size_t dataSize = hashed.size() - kCountSize - signaturesSize;
    if (dataSize == 0)
        return kNoData;
    inner.data = hashed.substr(kCountSize, dataSize);
    inner.signatures = hashed.substr(kCountSize + dataSize);
    return 0;
}

}  // namespace

std::optional<std::string> keyIdsOf(std::string_view file)
{
    EncodedParts parts;
    if (splitEncoded(file, parts) != 0)
        return std::nullopt;
    return std::string(parts.keyIds);
}

// A sender's secret key with the recipient's public key gives the same point as the recipient's
// secret key with the sender's public key, so both sides arrive at one wrapping key.
std::optional<gost::Point> mutualKeyOf(const gost::SecretKey& secret, const gost::Point& peer)
{
    return gost::mutualKey(secret, peer);
}

// The context must already have a session key; I_ZBRAddToEContext tests for it. Both lists grow
// only after every step has succeeded, so the same position in each belongs to the same recipient.
int wrapSessionKey(ZbrContext& context, const UserKey& sender, const gost::Point& recipient)
{
    constexpr int kMutualKeyFailed = 2;
    constexpr int kEncipherFailed = 3;
    const auto mutual = mutualKeyOf(sender.secret, recipient);
    if (!mutual)
        return kMutualKeyFailed;
    std::string wrapped(bytesOf(*context.sessionKey));
    // The hash is what lets unwrapSessionKey recognise the key: 32 + 32 bytes make the 64 of
    // kWrappedKeySize.
    wrapped += bytesOf(gost::hashWithTestParameters(wrapped));
    if (!gost::encryptCfb(keyEncryptionKey(*mutual), kIv, wrapped))
        return kEncipherFailed;
    context.wrappedKeys += wrapped;
    context.keyIds += bytesOf(sender.keyId);
    return 0;
}

namespace {

constexpr std::size_t kPiece = 1 << 20;

/// The body, hashed as it is written and enciphered in gamma mode on its way to the file, so that it is never held
/// whole. The gamma runs on across pieces of whole blocks: each piece's last enciphered block feeds the next one.
class BodyWriter {
public:
    BodyWriter(const gost::CipherKey& key, PieceWriter& output) : key_(key), iv_(kIv), output_(output) {}

    // Below kPiece the bytes only wait, and the result is true. From there on whole blocks go out:
    // of 1048579 pending bytes, 1048576 are enciphered and 3 stay. A part block in mid-stream
    // would break the chain, which openBody follows in a single pass.
    [[nodiscard]] bool write(std::string_view plain)
    {
        hasher_.update(plain);
        pending_ += plain;
        return pending_.size() < kPiece || encipher(pending_.size() / gost::kBlockSize * gost::kBlockSize);
    }

    /// Ends the body with the hash of all before it.
    [[nodiscard]] bool finish()
    {
        // Goes to pending_ directly, since the hash does not cover itself. This last piece may end
        // in a part block because nothing is chained to it.
        pending_ += bytesOf(hasher_.finish());
        return encipher(pending_.size());
    }

private:
    bool encipher(std::size_t size)
    {
        if (!gost::encryptCfb(key_, iv_, std::span(pending_).first(size)))
            return false;
        // Must follow the enciphering and precede the erase: only then does pending_ hold the
        // enciphered block that the next piece starts from.
        if (size >= gost::kBlockSize)
            std::memcpy(iv_.data(), pending_.data() + size - gost::kBlockSize, gost::kBlockSize);
        output_.write(std::string_view(pending_).substr(0, size));
        pending_.erase(0, size);
        return true;
    }

    // Held by reference, like the output, so both must outlive the writer.
    const gost::CipherKey& key_;
    gost::Iv iv_;
    gost::Hasher hasher_;
    PieceWriter& output_;
    std::string pending_;
};

/// The bytes [at, end) of a file in pieces, an empty one at the end; nothing when a read fails.
class Pieces {
public:
    // The start may not lie beyond the end, since the difference of the two is unsigned.
    Pieces(const PieceReader& file, std::uint64_t at, std::uint64_t end) : file_(file), at_(at), end_(end) {}

    // The view lasts until the next call, which reuses the buffer. A range of 2.5 MiB comes as 1,
    // 1 and 0.5 MiB, then an empty piece.
    std::optional<std::string_view> operator()()
    {
        buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, end_ - at_)));
        if (!file_.read(at_, buffer_))
            return std::nullopt;
        at_ += buffer_.size();
        return std::string_view(buffer_);
    }

private:
    const PieceReader& file_;
    std::uint64_t at_;
    std::uint64_t end_;
    std::string buffer_;
};

}  // namespace

// The signed file is read in pieces and the encrypted one written in pieces, so that only packed data is held whole.
int encodeFile(ZbrContext& context, const char* inFile, const char* outFile, Packing packing)
{
    PieceReader input(inFile);
    const auto cannotRead = [] {
        std::fputs("Can not read data!\n", stdout);
        return ZBR_FAILED;
    };
    if (input.code() != 0)
        return cannotRead();
    // Cut to the file's size, so a file shorter than a header gets as far as looksSigned instead
    // of failing the read.
    std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(kSignedHeaderSize, input.size())), '\0');
    if (!input.read(0, head))
        return cannotRead();
    if (!looksSigned(head)) {
        context.fail("File not sign in _I_ZBREncodeFile", ZBR_FAILED);
        return ZBR_FAILED;
    }
    const auto layout = signedLayout(head, input.size());
    if (!layout) {
        context.fail("Sign bad len in _I_ZBREncodeFile", ZBR_FAILED);
        return ZBR_FAILED;
    }
    const std::uint64_t dataEnd = kSignedHeaderSize + layout->dataSize;
    std::string signatures(static_cast<std::size_t>(layout->signaturesSize), '\0');
    // Cut to the data's size, so that signature bytes are never taken for part of a tag.
    std::string tag(static_cast<std::size_t>(std::min<std::uint64_t>(kPackedTag.size(), layout->dataSize)), '\0');
    if (!input.read(dataEnd, signatures) || !input.read(kSignedHeaderSize, tag))
        return cannotRead();

    PackedPieces packed;
    // Data that begins like packed data is packed in any case, or decryption would take it for packed and fail.
    if (packing == Packing::On || isPacked(tag)) {
        const auto reason = packing == Packing::On ? PackReason::Asked : PackReason::Tag;
        const int code =
            pack(Pieces(input, kSignedHeaderSize, dataEnd), packed, reason, [&](std::size_t read, std::size_t written) {
                // Rounded down: 512 of 2048 bytes give 25. Empty data counts as done, which also
                // avoids a division by zero.
                const auto percent =
                    layout->dataSize == 0 ? 100u : static_cast<unsigned>(read * 100 / layout->dataSize);
                std::printf("\rcompressed %u -> %u bytes (%u%% done)\n", static_cast<unsigned>(read),
                            static_cast<unsigned>(written), percent);
            });
        if (code != 0) {
            context.fail("Open data compress error in _I_ZBREncodeFile", code == ZBR_OUT_OF_MEMORY ? code : -1);
            return ZBR_FAILED;
        }
    }
    // A context from I_ZBRCreateDContext has no session key and stops here, before the output is
    // opened.
    if (!context.sessionKey) {
        context.fail("Bad args for ZBRMakeCryptSend in _I_ZBREncodeFile", ZBR_FAILED);
        return ZBR_FAILED;
    }

    PieceWriter output(outFile ? outFile : "");
    const auto cannotWrite = [&context](int code) {
        context.fail("Bad call write_file in _I_ZBREncodeFile", code);
        return ZBR_FAILED;
    };
    if (output.code() != 0)
        return cannotWrite(output.code());
    output.write(kEncodedTag);
    // The two lengths are padded with zero bytes, the count inside the body with the digit 0.
    output.write(numberField(context.wrappedKeys.size(), kLengthSize, '\0'));
    output.write(numberField(context.keyIds.size(), kLengthSize, '\0'));

    BodyWriter body(*context.sessionKey, output);
    bool enciphered = body.write(numberField(signatures.size() / kSignatureSize, kCountSize, '0'));
    if (!packed.empty()) {
        for (std::string& piece : packed) {
            enciphered = enciphered && body.write(piece);
            // Gives each piece's memory back once it is written, or once writing has failed.
            piece = {};
        }
    } else {
        Pieces data(input, kSignedHeaderSize, dataEnd);
        std::optional<std::string_view> piece;
        while (enciphered && (piece = data()) && !piece->empty())
            enciphered = body.write(*piece);
        // A file cut short under us is not sent as if it were whole.
        if (!piece)
            return cannotRead();
    }
    if (!enciphered || !body.write(signatures) || !body.finish()) {
        context.fail("Bad call ZBRMakeCryptSend in _I_ZBREncodeFile", ZBR_FAILED);
        return ZBR_FAILED;
    }
    // These stay outside the body's cipher and follow it in the order in which splitEncoded cuts
    // them off.
    output.write(context.wrappedKeys);
    output.write(context.keyIds);
    input.close();
    if (const int code = output.commit())
        return cannotWrite(code);
    return 0;
}

int decodeFile(ZbrContext& context, const char* inFile, const char* outFile)
{
    // Done before anything can fail, so that signers of an earlier file are not reported for this
    // one.
    context.clearSigners();
    FileRead input = readWhole(inFile);
    if (input.code != 0) {
        context.fail("Bad call get_file_data_pointer in _I_ZBRDecodeFile", input.code);
        return ZBR_FAILED;
    }
    context.packFlag = 0;

    auto failed = [&context](int step) {
        context.fail("Bad call ZBRDecryptData 1 in _I_ZBRDecodeFile", step);
        return ZBR_FAILED;
    };
    EncodedParts parts;
    if (const int step = splitEncoded(input.bytes, parts))
        return failed(step);
    SignedParts inner;
    // Deciphers inside input.bytes. The parts and the inner views point there too, so input must
    // stay alive and unchanged until the data is written.
    if (const int step = openBody(context, std::span(input.bytes).subspan(kHeaderSize, parts.bodySize), parts, inner))
        return failed(step);
    std::string_view data = inner.data;
    std::string unpacked;
    if (!checkSigners(context, data, unpacked, inner.signatures))
        return failed(kNoData);
    // One slot marked by checkSigners is enough; without any, no output is written.
    if (std::none_of(context.slots.begin(), context.slots.end(), [](const KeySlot& slot) { return slot.signer; }))
        return failed(kNoSignature);

    // Data equal to kEmptyData comes out as an empty file, since a body without data bytes is
    // refused in openBody.
    if (const int code = writeWhole(outFile ? outFile : "", data == kEmptyData ? std::string_view() : data)) {
        context.fail("Bad call write_file 2 in _I_ZBRDecodeFile", code);
        return ZBR_FAILED;
    }
    return 0;
}

}  // namespace ukt
