/*
 * Generates RSA key pairs with libgcrypt and packs them as keyring records. A pair arrives as one
 * S-expression, from which the numbers are picked by name into the project's own key type; the
 * record functions then join packets for the public or the secret ring.
 */
#include "starter/keys/key_maker.h"

#include "crypto/rsa/engine/keyring.h"
#include "crypto/rsa/engine/primitives.h"

#include <gcrypt.h>

#include <ctime>
#include <stdexcept>

namespace starter {
namespace {

using Expression = std::unique_ptr<gcry_sexp, decltype(&gcry_sexp_release)>;

Expression generatePair()
{
    // libgcrypt has to be initialised before its other calls.
    rsa::startGcrypt();
    gcry_sexp_t request = nullptr;
    gcry_sexp_t pair = nullptr;
    // "4:1024" is a token with its length in front: four characters, 1024.
    gcry_error_t error = gcry_sexp_build(&request, nullptr, "(genkey (rsa (nbits 4:1024) (flags transient-key)))");
    if (error == 0)
        error = gcry_pk_genkey(&pair, request);
    // Released before the error is looked at, so both ways out free it.
    gcry_sexp_release(request);
    if (error != 0)
        throw std::runtime_error(gcry_strerror(error));
    return {pair, gcry_sexp_release};
}

rsa::Number numberOf(const Expression& pair, const char* name)
{
    // The token found is a list such as (n value), so element 1 is the number. Its bytes belong to
    // the list and have to be converted while that is still held.
    const Expression found(gcry_sexp_find_token(pair.get(), name, 0), gcry_sexp_release);
    std::size_t size = 0;
    const char* const bytes = gcry_sexp_nth_data(found.get(), 1, &size);
    return rsa::Number::fromBytes({bytes, size});
}

std::string userIdPacket(const NamedKey& named)
{
    return rsa::packet(rsa::PacketType::UserId, named.userId);
}

}  // namespace

NamedKey makeKey(std::string_view userId)
{
    const Expression pair = generatePair();
    const rsa::PublicKey key{static_cast<std::uint32_t>(std::time(nullptr)), numberOf(pair, "n"), numberOf(pair, "e")};
    // In libgcrypt u is the inverse of p modulo q, so p and q must not change places.
    return {std::string(userId),
            {key, {numberOf(pair, "d"), numberOf(pair, "p"), numberOf(pair, "q"), numberOf(pair, "u")}}};
}

std::string publicRecord(const NamedKey& named)
{
    // The trust packet, one byte long, stands between the key and its user id; the secret record
    // has none.
    return rsa::publicKeyPacket(named.key) +
           rsa::packet(rsa::PacketType::Trust, rsa::bigEndian(rsa::trust::kComplete, 1)) + userIdPacket(named);
}

std::string secretRecord(const NamedKey& named, std::string_view passPhrase)
{
    return rsa::secretKeyPacket(named.key, passPhrase) + userIdPacket(named);
}

}  // namespace starter
