/*
 * Encrypts a file under a fresh random session key, which is wrapped with RSA once per usable
 * recipient, and undoes this with a secret key or with a pass phrase. Encrypting writes the
 * session key packets first, then one encrypted packet whose content is a literal packet,
 * compressed beforehand unless the input is an archive. Decrypting reads in the same order: it
 * collects the wrapped keys, opens one of them, then passes the data through the cipher. The
 * writing and the reading side must agree on the layout of the key block, the repeated prefix
 * bytes and the point where the cipher is realigned.
 */
#include "crypto/rsa/engine/encryption.h"

#include "crypto/rsa/engine/compression.h"
#include "crypto/rsa/engine/literal.h"
#include "crypto/rsa/engine/primitives.h"
#include "crypto/rsa/engine/rsa_block.h"
#include "crypto/rsa/engine/work_files.h"

#include <algorithm>
#include <set>

namespace rsa {
namespace {

constexpr std::size_t kKeyBlockSize = 1 + kCipherKeySize + kChecksumSize;
constexpr std::size_t kLongestSessionKeyPacket = 255;

// Random bytes open the data, and the last of them are repeated so that a wrong key shows at once.
constexpr std::size_t kRepeatedSize = 2;
// With IDEA's 8-byte blocks this is 8 + 2 = 10 bytes.
constexpr std::size_t kPrefixSize = kCipherBlockSize + kRepeatedSize;

// Lays out the algorithm byte, the session key and its checksum. Wrapping uses it to build the
// block and unwrap() to check one, so a change of layout here reaches both.
Secret keyBlockOf(std::string_view sessionKey)
{
    Secret block(kKeyBlockSize);
    *block.data() = kIdeaAlgorithm;
    char* const end = std::ranges::copy(sessionKey, block.data() + 1).out;
    std::ranges::copy(bigEndian(checksum(sessionKey), kChecksumSize), end);
    return block;
}

// Gives nothing when the modulus is too short or the exponentiation yields no number; the caller
// then skips this recipient and goes on with the others.
std::optional<std::string> sessionKeyPacket(const PublicKey& key, std::string_view sessionKey)
{
    if (key.n.bitCount() < kSmallestModulusBits)
        return std::nullopt;
    const auto power = mpModExp(makeBlock(BlockType::SessionKey, keyBlockOf(sessionKey).view(), key.n), key.e, key.n);
    const auto* value = std::get_if<Number>(&power);
    if (!value)
        return std::nullopt;
    // readWrappedKeys() takes the fields apart in this same order.
    return packet(PacketType::SessionKey, kPacketVersion + key.id() + kRsaAlgorithm + mpiBytes(*value));
}

// A recipient that cannot be served costs a line in the protocol, not the operation. The result is
// empty when nobody could be served.
std::string sessionKeyPackets(Call& call, std::span<const std::string> recipients, std::string_view sessionKey)
{
    Protocol& protocol = call.protocol;
    const Keyring ring(call.paths.publicRing);
    std::set<std::string> served;
    std::string packets;
    for (const std::string& userId : recipients) {
        if (userId.empty())
            break;
        const auto found = findKey(ring, {.userId = userId, .print = true, .refuseRevoked = true}, protocol);
        if (!found) {
            protocol.write("\n\aCannot find the public key matching userid '%s'\n"
                           "This user will not be able to decrypt this message.\n",
                           userId);
        } else if (!served.insert(found->entry.key.id()).second) {
            // Two user IDs may lead to the same key, which needs one packet only. The key's ID is
            // noted before trustRecipient() runs, so a key turned down there is not judged a
            // second time either.
            continue;
        } else if (!trustRecipient(ring, *found, protocol)) {
            protocol.write("Ok, skipping userid %s\n", userId);
        } else if (const auto wrapped = sessionKeyPacket(found->entry.key, sessionKey)) {
            packets += *wrapped;
        } else {
            protocol.write("%sSkipping userid %s\n", texts::kKeyTooShort, userId);
        }
    }
    return packets;
}

bool compressFile(std::string_view head, const Source& input, const Sink& output, Protocol& protocol)
{
    // The compressed size is not known yet, so this packet states no length and runs to the end of
    // the data around it.
    output(packetHead(PacketType::Compressed, 0, LengthField::None) + kDeflateAlgorithm);
    Deflater deflater(output, protocol);
    // The literal head belongs inside the compressed stream, in front of the file's bytes, so that
    // decompressing gives a complete literal packet.
    deflater.write(head);
    if (!input.copyTo([&deflater](std::string_view bytes) { deflater.write(bytes); }))
        return false;
    deflater.finish();
    protocol.tick();
    return true;
}

bool writeEncrypted(std::string_view head, const Source& data, std::string_view sessionKey, const Sink& output)
{
    // The length covers the prefix as well: 10 bytes of prefix, a head of 20 and a file of 1000
    // make 1030. What is written below must add up to exactly this.
    const std::uint64_t length = kPrefixSize + head.size() + data.remaining();
    if (length > kLongestPacketBody)
        return false;
    output(packetHead(PacketType::Encrypted, length, LengthField::FourBytes));

    IdeaCfb cipher(sessionKey);
    std::string piece;
    // The cipher's state runs on from piece to piece, so the pieces must be passed in the order of
    // the file. The cipher works in place, hence the copy.
    const Sink encrypt = [&](std::string_view bytes) {
        cipher.encrypt(piece.assign(bytes));
        output(piece);
    };
    std::string prefix(kCipherBlockSize, '\0');
    randomBytes(prefix);
    // If the random block ends in the bytes 7A 31, the two bytes after it are 7A 31 again.
    encrypt(prefix + prefix.substr(kCipherBlockSize - kRepeatedSize));
    // decryptData() realigns at this same point, right after the prefix; realigning on one side
    // only would garble all that follows.
    cipher.realign();
    encrypt(head);
    return data.copyTo(encrypt);
}

// Damaged has its reason in the protocol already; WrongKey leaves the wording to the caller, as it
// means a corrupted message in one case and a bad pass phrase in the other.
enum class Decryption { Done, WrongKey, Damaged };

Decryption decryptData(Source& message, std::string_view key, const Sink& output, Protocol& protocol)
{
    if (message.nextPacketType() != PacketType::Encrypted) {
        protocol.write("\a\nBad or missing CTB_CKE byte.\n");
        return Decryption::Damaged;
    }
    if (auto prefix = message.enterPacket() ? message.take(kPrefixSize) : std::nullopt) {
        IdeaCfb cipher(key);
        cipher.decrypt(*prefix);
        cipher.realign();
        // Bytes 6 and 7 of the decrypted prefix must equal bytes 8 and 9. The test comes before
        // the first output, so a key that fails it produces no data.
        if (!prefix->ends_with(prefix->substr(kCipherBlockSize - kRepeatedSize, kRepeatedSize)))
            return Decryption::WrongKey;

        const auto decrypt = [&](std::string_view bytes) {
            Secret piece(bytes);
            cipher.decrypt({piece.data(), piece.size()});
            output(piece.view());
        };
        if (message.copyTo(decrypt))
            return Decryption::Done;
    }
    // Reached when the packet cannot be entered, when it is shorter than the prefix, and when its
    // data ends too early.
    protocol.write(texts::kCutShort, message.path());
    return Decryption::Damaged;
}

// One recipient's packet: whose key it needs, and the session key block as an RSA number.
struct WrappedKey {
    std::string keyId;
    Number value;
};

// The wrapped keys stand in front of the data, so all of them are read before one is tried, which
// leaves the message at the packet after them. A message without such packets gives an empty list,
// not a failure.
std::optional<std::vector<WrappedKey>> readWrappedKeys(Source& message, Protocol& protocol)
{
    std::vector<WrappedKey> keys;
    while (message.nextPacketType() == PacketType::SessionKey) {
        // A packet that cannot be taken becomes an empty body, whose missing fields are then
        // reported as a message cut short.
        const std::string body = message.takePacket(kLongestSessionKeyPacket).value_or("");
        FieldReader fields(body);
        const int version = fields.byte();
        const std::string keyId(fields.bytes(kKeyIdSize));
        const int algorithm = fields.byte();
        keys.push_back({keyId, readMpi(fields)});
        if (!fields.ok()) {
            protocol.write(texts::kCutShort, message.path());
            return std::nullopt;
        }
        if (version != kPacketVersion || algorithm != kRsaAlgorithm) {
            protocol.write(texts::kUnsupportedVersion);
            return std::nullopt;
        }
    }
    return keys;
}

// Adds a name to the call's recipients for each wrapped key: the user ID if the public ring has
// the key, otherwise the text of its key ID.
void listRecipients(Call& call, const std::vector<WrappedKey>& keys)
{
    const Keyring ring(call.paths.publicRing);
    call.protocol.write("\nThis message can only be read by:\n");
    for (const WrappedKey& wrapped : keys) {
        // Takes what findKey() has to say and is dropped, since a key missing from the ring is no
        // problem here.
        Protocol unheard;
        const auto found = findKey(ring, {.keyId = wrapped.keyId}, unheard);
        call.recipients.push_back(found ? std::string(found->userId) : keyIdText(wrapped.keyId));
        call.protocol.write(found ? "  %s\n" : "  keyID: %s\n", call.recipients.back());
    }
    // Not said when no pass phrase is expected, as in Engine::check(), which does not set out to
    // decrypt.
    if (call.passPhrase.expected)
        call.protocol.write("\n\aYou do not have the secret key needed to decrypt this file.\n");
}

std::optional<Secret> unwrap(const WrappedKey& wrapped, const SecretKey& key, Protocol& protocol)
{
    protocol.write(texts::kJustAMoment);
    const auto block = readBlock(BlockType::SessionKey, rsaSecret(wrapped.value, key.secret), key.n);
    protocol.tick();
    if (block && block->size() == kKeyBlockSize) {
        const std::string_view sessionKey = block->view().substr(1, kCipherKeySize);
        // Rebuilding the block from the key inside it and comparing the whole checks the algorithm
        // byte and the checksum at once. The size test before it keeps the parts where they are
        // expected.
        if (keyBlockOf(sessionKey).view() == block->view())
            return Secret(sessionKey);
    }
    protocol.write(texts::kCorruptedBlock);
    return std::nullopt;
}

// A key that is missing or does not open lets the loop go on to the next one. The first that opens
// decides: if its block is corrupted, the keys after it are not tried.
std::optional<Secret> sessionKeyOf(Call& call, const std::vector<WrappedKey>& keys)
{
    const Keyring ring(call.paths.secretRing);
    for (const WrappedKey& wrapped : keys) {
        const auto found = findKey(ring, {.keyId = wrapped.keyId}, call.protocol);
        if (!found)
            continue;
        const auto key = getSecretKey(ring, *found, call.passPhrase, call.protocol);
        if (const auto* secret = std::get_if<SecretKey>(&key))
            return unwrap(wrapped, *secret, call.protocol);
        // Stays set once a pass phrase was refused, even if a later key fails for another reason.
        call.passPhraseRefused = call.passPhraseRefused || std::get<UnlockError>(key) == UnlockError::BadPassPhrase;
    }
    listRecipients(call, keys);
    return std::nullopt;
}

}  // namespace

bool encryptFile(Call& call, const Source& input, std::span<const std::string> recipients, const Sink& output)
{
    const std::string literalHead = literalHeadFor(input, call.protocol);
    call.protocol.write("\n\nRecipients' public key(s) will be used to encrypt. ");

    Secret sessionKey(kCipherKeySize);
    randomBytes({sessionKey.data(), sessionKey.size()});
    const std::string packets = sessionKeyPackets(call, recipients, sessionKey.view());
    // Nothing has been written at this point, so an unusable list of recipients leaves no partial
    // message in the sink.
    if (packets.empty())
        return false;
    output(packets);

    // An archive would hardly shrink further, and its length is known already, so it needs no
    // temporary file.
    if (archiveFormatOf(input))
        return writeEncrypted(literalHead, input, sessionKey.view(), output);

    // The packet's length comes before its data, and is known only once all is compressed.
    TempFile compressed(call);
    if (!compressFile(literalHead, input, compressed.sink(), call.protocol))
        return call.protocol.fail(texts::kCannotOpen, input.path());
    return writeEncrypted({}, compressed.read(), sessionKey.view(), output);
}

bool decryptPke(Call& call, Source& message, const Sink& output)
{
    const auto keys = readWrappedKeys(message, call.protocol);
    const auto sessionKey = keys ? sessionKeyOf(call, *keys) : std::nullopt;
    if (!sessionKey)
        return false;

    const Decryption result = decryptData(message, sessionKey->view(), output, call.protocol);
    // The other failures have put their reason into the protocol by now.
    if (result == Decryption::WrongKey)
        call.protocol.write("\n\aError: Decrypted plaintext is corrupted.\n");
    return result == Decryption::Done;
}

bool decryptConventional(Call& call, Source& message, const Sink& output)
{
    const auto key = passPhraseKey(call.passPhrase.text);
    // If the pass phrase gives no key, the message is left unread and the answer is the same as
    // for a wrong one.
    const Decryption result = key ? decryptData(message, key->view(), output, call.protocol) : Decryption::WrongKey;
    if (result == Decryption::WrongKey)
        call.protocol.write(texts::kBadPassPhrase);
    if (result == Decryption::Done)
        call.protocol.write("Pass phrase appears good. ");
    return result == Decryption::Done;
}

}  // namespace rsa
