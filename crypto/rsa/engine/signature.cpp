/*
 * Makes and checks signatures over a stream of data. signFile digests the input, applies the
 * secret key, then writes the signature packet, a literal head and the input. checkSignature reads
 * such a packet, enters the literal if one follows, lets judge compare the digests, and only then
 * copies the data out. A bad signature or an unknown signer is noted in the protocol and isn't a
 * failure; it merely adds nobody to the call's signers.
 */
#include "crypto/rsa/engine/signature.h"

#include "crypto/rsa/engine/literal.h"
#include "crypto/rsa/engine/primitives.h"
#include "crypto/rsa/engine/rsa_block.h"
#include "platform/os/byte_order.h"

#include <ctime>

namespace rsa {
namespace {

constexpr std::size_t kMaterialSize = 1 + kTimeSize;
// One class byte and four time bytes make 5, and two more bytes make 7. readSignature takes no
// other size.
constexpr std::size_t kMaterialSizeWithValidity = kMaterialSize + 2;
constexpr std::size_t kCheckSize = 2;
constexpr std::size_t kLongestSignature = 167;
constexpr std::time_t kEndOf1990 = 662'716'799;

struct Signature {
    std::string material;  ///< the class and the time, which are digested after the data
    std::string keyId;
    std::string check;  ///< the first bytes of the digest
    Number value;

    [[nodiscard]] std::uint32_t time() const { return FieldReader(material.substr(1)).number(kTimeSize); }
};

std::string signaturePacket(const Signature& signature)
{
    const std::string body = kPacketVersion + bigEndian(signature.material.size(), 1) + signature.material +
                             signature.keyId + kRsaAlgorithm + kMd5Algorithm + signature.check +
                             mpiBytes(signature.value);
    // The two-byte length field stays even for a short body, so the packet starts with 0x89 and
    // not 0x88.
    return packet(PacketType::Signature, body, LengthField::TwoBytes);
}

std::optional<Signature> readSignature(Source& message, Protocol& protocol)
{
    // A packet that is cut short or too long leaves an empty body, which the size check below
    // reports as a malformed signature.
    const std::string body = message.takePacket(kLongestSignature).value_or("");
    FieldReader fields(body);
    Signature signature;
    const int version = fields.byte();
    signature.material = fields.bytes(fields.byte());
    signature.keyId = fields.bytes(kKeyIdSize);
    const int keyAlgorithm = fields.byte();
    const int digestAlgorithm = fields.byte();
    signature.check = fields.bytes(kCheckSize);
    signature.value = readMpi(fields);

    const std::size_t materialSize = signature.material.size();
    if (!fields.ok() || (materialSize != kMaterialSize && materialSize != kMaterialSizeWithValidity)) {
        protocol.write("\n\aError: Badly-formed or corrupted signature certificate.\n");
        protocol.write("File \"%s\" does not have a properly-formed signature.\n", message.path());
        return std::nullopt;
    }
    if (version != kPacketVersion || keyAlgorithm != kRsaAlgorithm || digestAlgorithm != kMd5Algorithm) {
        protocol.write(texts::kUnsupportedVersion);
        return std::nullopt;
    }
    return signature;
}

std::optional<std::string> digestOf(const Source& data, std::string_view material)
{
    Md5 md5;
    if (!data.copyTo([&md5](std::string_view bytes) { md5.update(bytes); }))
        return std::nullopt;
    md5.update(material);
    return std::string(md5.finish());
}

std::optional<SecretKey> signingKey(Call& call, std::string_view userId)
{
    auto key = getSecretKey(Keyring(call.paths.secretRing), {.userId = userId}, call.passPhrase, call.protocol);
    if (!key)
        return std::nullopt;

    // Only the public ring knows of revocations.
    const std::string keyId = key->id();
    // This also stops a key that the public ring doesn't hold at all.
    if (!findKey(Keyring(call.paths.publicRing), {.keyId = keyId, .print = true, .refuseRevoked = true}, call.protocol))
        return std::nullopt;
    // 256 bits are 32 bytes: 17 for the algorithm byte and the digest, 3 for two zeros and the
    // type, and 12 for padding.
    if (key->n.bitCount() < kSmallestModulusBits) {
        call.protocol.write(texts::kKeyTooShort);
        return std::nullopt;
    }
    return key;
}

/// The digest that the key's owner put into the signature.
std::optional<std::string> signedDigest(const Signature& signature, const PublicKey& key, Protocol& protocol)
{
    const auto power = mpModExp(signature.value, key.e, key.n);
    const auto* block = std::get_if<Number>(&power);
    const auto data = block ? readBlock(BlockType::Signature, *block, key.n) : std::nullopt;
    protocol.tick();

    std::string_view digest = data ? data->view() : "";
    // signFile puts the algorithm byte before the digest, which makes 17 bytes; the standard
    // layout gives the bare 16. Testing the size first spares a digest that itself begins with 1.
    if (digest.size() == kDigestSize + 1 && digest.front() == kMd5Algorithm)
        digest.remove_prefix(1);

    // Without data the digest is empty and can't start with the check bytes, so a failed power or
    // a damaged block ends in the corrupted-block message.
    if (data && digest.size() != kDigestSize)
        protocol.write("\a\nUnrecognized message digest algorithm.\nThis may require a newer version of this program.\n"
                       "Can't check signature integrity.\n");
    else if (!digest.starts_with(signature.check))
        protocol.write(texts::kCorruptedBlock);
    else
        return std::string(digest);
    return std::nullopt;
}

void judge(Call& call, const Signature& signature, const Source& data)
{
    Protocol& protocol = call.protocol;
    const Keyring ring(call.paths.publicRing);
    const auto signer = findKey(ring, {.keyId = signature.keyId}, protocol);
    if (!signer)
        return protocol.write("\n\aWARNING: Can't find the right public key-- can't check signature integrity.\n");
    const auto digest = signedDigest(signature, signer->entry.key, protocol);
    if (!digest)
        return;

    // Data that can't be read gives no digest, which differs from the signed one and so counts as
    // a bad signature.
    const bool good = digest == digestOf(data, signature.material);
    if (!good)
        protocol.write("\a\nWARNING: Bad signature, doesn't match file contents!\a\n");
    protocol.write("\n%s signature from user \"%s\".\n", good ? "Good" : "Bad", signer->userId);
    protocol.write("Signature made %s\n", timeStampText(signature.time()));
    // trustSigner stands first, so it runs for bad signatures too; the signer is added only when
    // both hold.
    if (trustSigner(*signer, protocol) && good)
        call.signers.emplace_back(signer->userId);
}

std::optional<LiteralMode> enterSignedLiteral(Source& message, Protocol& protocol)
{
    const auto head = enterLiteral(message);
    if (!head)
        protocol.write(texts::kCutShort, message.path());
    else if (!isKnown(head->mode))
        protocol.write("\n\aError: Illegal mode byte %s in literal packet.\n",
                       platform::hexText(std::string(1, static_cast<char>(head->mode)), platform::HexCase::Lower));
    else if (head->mode == LiteralMode::Local)
        protocol.write("\n\aUnrecognised local binary type %s\n", head->name);
    else
        return head->mode;
    return std::nullopt;
}

}  // namespace

bool signFile(Call& call, const Source& input, std::string_view userId, const Sink& output, SignatureClass label)
{
    Protocol& protocol = call.protocol;
    const std::string literalHead = literalHeadFor(input, protocol);
    protocol.write("\nA secret key is required to make a signature. ");
    if (userId.empty())
        protocol.write("\nNo user ID was given, so the most recently added key will be used.\n");

    const auto key = signingKey(call, userId);
    if (!key)
        return false;
    const std::time_t now = std::time(nullptr);
    if (now <= kEndOf1990)
        return protocol.fail("\n\aError: System clock/calendar is set wrong.\n");

    const std::string material = static_cast<char>(label) + bigEndian(now, kTimeSize);
    // The signature covers the input's own bytes and the material, but not the literal head that
    // is written before them.
    const auto digest = digestOf(input, material);
    if (!digest)
        return protocol.fail(texts::kCannotOpen, input.path());

    protocol.write(texts::kJustAMoment);
    const Number value = rsaSecret(makeBlock(BlockType::Signature, kMd5Algorithm + *digest, key->n), key->secret);
    protocol.tick();

    output(signaturePacket({material, key->id(), digest->substr(0, kCheckSize), value}) + literalHead);
    // The input is read a second time here, after output has begun, so a failure leaves the output
    // incomplete.
    if (!input.copyTo(output))
        return protocol.fail("\n\aCan't open plaintext file '%s'\n", input.path());
    call.signers.push_back(keyIdText(key->id()));
    return true;
}

std::optional<bool> checkSignature(Call& call, Source& message, const Sink& output)
{
    const auto signature = readSignature(message, call.protocol);
    if (!signature)
        return std::nullopt;

    // Anything but a literal, such as another signature, counts as signed data up to the end of
    // the message. The result is then false, and what was written out is a message to be read in
    // turn.
    const bool holdsDocument = isLiteral(message.nextPacketType());
    const auto mode = holdsDocument ? enterSignedLiteral(message, call.protocol) : LiteralMode::Binary;
    if (!mode)
        return std::nullopt;

    // judge doesn't move the position, so the same bytes are still there to be copied. It sees
    // them before copyLiteralData handles the mode, because the digest is over the bytes as they
    // travel.
    judge(call, *signature, message);
    if (!copyLiteralData(message, *mode, output))
        return std::nullopt;
    return holdsDocument;
}

}  // namespace rsa
