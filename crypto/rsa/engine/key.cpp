/*
 * Converts RSA keys between numbers in memory and the bodies of key packets, and derives the names
 * that a key goes by. The public fields have one layout for both kinds of packet; in a secret key,
 * the protection byte, the secret numbers and a checksum follow. unlock() is the mirror image of
 * that second part of secretKeyPacket(): both walk kStoredOrder and drive a FieldCipher through
 * the same steps, so they must change together.
 */
#include "crypto/rsa/engine/key.h"

#include "crypto/rsa/engine/packet.h"
#include "crypto/rsa/engine/primitives.h"
#include "platform/os/format_text.h"

namespace rsa {
namespace {

constexpr char kUnprotected = 0;
constexpr std::size_t kValiditySize = 2;
constexpr std::size_t kBitCountSize = 2;
constexpr std::size_t kShownIdBytes = 3;

// The order in the packet. The cipher's state passes from number to number, so reading in another
// order would fail even with the right pass phrase.
constexpr Number SecretNumbers::*kStoredOrder[] = {&SecretNumbers::d, &SecretNumbers::p, &SecretNumbers::q,
                                                   &SecretNumbers::u};

std::string publicFields(const PublicKey& key)
{
    return kPacketVersion + bigEndian(key.created, kTimeSize) + bigEndian(0, kValiditySize) + kRsaAlgorithm +
           mpiBytes(key.n) + mpiBytes(key.e);
}

/// Passes the fields of a secret key through the cipher of its pass phrase, or as they are when it has none.
class FieldCipher {
public:
    explicit FieldCipher(const std::optional<Secret>& key)
    {
        if (key)
            cipher_.emplace(key->view());
    }

    Secret encrypt(std::string_view field) { return pass(field, &IdeaCfb::encrypt); }
    Secret decrypt(std::string_view field) { return pass(field, &IdeaCfb::decrypt); }

private:
    Secret pass(std::string_view field, void (IdeaCfb::*direction)(std::span<char>))
    {
        Secret result(field);
        if (cipher_) {
            std::invoke(direction, *cipher_, std::span(result.data(), result.size()));
            // Ends the field for the cipher, whatever its length; reading and writing both come
            // through here and so realign at the same points.
            cipher_->realign();
        }
        return result;
    }

    std::optional<IdeaCfb> cipher_;
};

}  // namespace

std::string PublicKey::id() const
{
    return std::string(n.toBytes(kKeyIdSize).view());
}

// Hashes the bytes of n and then e, without the bit counts that precede them in a packet.
std::string PublicKey::fingerprint() const
{
    Md5 md5;
    md5.update(n.toBytes().view());
    md5.update(e.toBytes().view());
    return std::string(md5.finish());
}

std::string keyIdText(std::string_view keyId)
{
    // Shows the last three bytes: an ID that ends in 01 AB 2F gives "01AB2F".
    return formatText("%06X", FieldReader(keyId.substr(kKeyIdSize - kShownIdBytes)).number(kShownIdBytes));
}

// Problems are marked in the reader, not returned, so the key counts only if fields.ok() holds
// afterwards.
PublicKey readPublicFields(FieldReader& fields)
{
    PublicKey key;
    if (fields.byte() != kPacketVersion)
        fields.fail();
    key.created = fields.number(kTimeSize);
    fields.bytes(kValiditySize);
    if (fields.byte() != kRsaAlgorithm)
        fields.fail();
    key.n = readMpi(fields);
    key.e = readMpi(fields);
    return key;
}

bool isProtected(std::string_view secretFields)
{
    return secretFields.starts_with(kIdeaAlgorithm);
}

// Expects the fields from the protection byte on, behind the public ones.
std::variant<SecretKey, UnlockError> unlock(const PublicKey& key, std::string_view secretFields,
                                            std::string_view passPhrase)
{
    const bool locked = isProtected(secretFields);
    if (locked && passPhrase.empty())
        return UnlockError::BadPassPhrase;

    FieldReader fields(secretFields);
    // Takes the protection byte off in either case; a value that is neither zero nor IDEA's is
    // refused.
    if (fields.byte() != kUnprotected && !locked)
        return UnlockError::Damaged;
    FieldCipher cipher(passPhraseKey(locked ? passPhrase : ""));
    // The result is dropped on purpose: the random block is decrypted only to bring the cipher
    // into the state it had when the numbers were written.
    if (locked)
        cipher.decrypt(fields.bytes(kCipherBlockSize));

    SecretKey unlocked{key};
    std::uint16_t sum = 0;
    for (const auto member : kStoredOrder) {
        // The bit count is stored unencrypted but belongs to the checksum, so it is looked at here
        // before readMpiBody() consumes it. The sum wraps at 65,536: 65,530 plus 10 gives 4.
        sum += checksum(fields.rest().substr(0, kBitCountSize));
        const Secret body = cipher.decrypt(readMpiBody(fields));
        sum += checksum(body.view());
        unlocked.secret.*member = Number::fromBytes(body.view());
    }
    const auto storedSum = fields.number(kChecksumSize);
    if (!fields.ok())
        return UnlockError::Damaged;

    const SecretNumbers& secret = unlocked.secret;
    // A wrong pass phrase yields garbage that shows up here, hence the different answer for a
    // locked key. Factors of 1 are excluded because p = 1 and q = n would pass the product test.
    if (sum != storedSum || secret.p <= 1 || secret.q <= 1 || secret.p * secret.q != key.n)
        return locked ? UnlockError::BadPassPhrase : UnlockError::Damaged;
    return unlocked;
}

std::string publicKeyPacket(const PublicKey& key)
{
    return packet(PacketType::PublicKey, publicFields(key), LengthField::TwoBytes);
}

std::string secretKeyPacket(const SecretKey& key, std::string_view passPhrase)
{
    std::string body = publicFields(key) + (passPhrase.empty() ? kUnprotected : kIdeaAlgorithm);
    FieldCipher cipher(passPhraseKey(passPhrase));
    if (!passPhrase.empty()) {
        char initialBlock[kCipherBlockSize];
        // A fresh random block makes the same key and pass phrase give different bytes each time.
        randomBytes(initialBlock);
        body += cipher.encrypt({initialBlock, kCipherBlockSize}).view();
    }

    std::uint16_t sum = 0;
    for (const auto member : kStoredOrder) {
        const Number& number = key.secret.*member;
        // A number of 512 bits is stored as 02 00 and 64 bytes; only those 64 are encrypted.
        const std::string bitCount = bigEndian(number.bitCount(), kBitCountSize);
        const Secret plain = number.toBytes();
        // Sums the plain bytes, so that unlock() can tell from the sum whether it decrypted
        // correctly.
        sum += checksum(bitCount) + checksum(plain.view());
        body.append(bitCount).append(cipher.encrypt(plain.view()).view());
    }
    return packet(PacketType::SecretKey, body + bigEndian(sum, kChecksumSize), LengthField::TwoBytes);
}

}  // namespace rsa
