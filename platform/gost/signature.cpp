/*
 * Makes keys, signs, verifies and computes shared points over one libgcrypt curve. Fixed-size byte
 * arrays are turned into libgcrypt numbers, points and S-expressions, and results are written back
 * as 32-byte big-endian fields. publicKeyOf and mutualKey both go through multiply, while sign and
 * verify hand S-expressions to the library's public-key calls. Given secrets are checked by
 * inRange and given points by pointOf before use. curve starts libgcrypt, so each public function
 * reaches it before other library calls.
 */
#include "platform/gost/gcrypt_start.h"
#include "platform/gost/gost.h"

#include <gcrypt.h>

#include <algorithm>
#include <memory>

namespace platform::gost {
namespace {

constexpr char kCurve[] = "GOST2001-test";
constexpr std::size_t kNumberSize = 32;

// This and the next three deleters release libgcrypt objects on early returns as well.
struct MpiFree {
    void operator()(gcry_mpi_t mpi) const { gcry_mpi_release(mpi); }
};
struct SexpFree {
    void operator()(gcry_sexp_t sexp) const { gcry_sexp_release(sexp); }
};
struct PointFree {
    void operator()(gcry_mpi_point_t point) const { gcry_mpi_point_release(point); }
};
struct ContextFree {
    void operator()(gcry_ctx_t context) const { gcry_ctx_release(context); }
};
using Mpi = std::unique_ptr<gcry_mpi, MpiFree>;
using Sexp = std::unique_ptr<gcry_sexp, SexpFree>;
using EcPoint = std::unique_ptr<gcry_mpi_point, PointFree>;
using Context = std::unique_ptr<gcry_context, ContextFree>;

Mpi numberOf(const std::uint8_t* bytes, std::size_t size)
{
    gcry_mpi_t mpi = nullptr;
    if (gcry_mpi_scan(&mpi, GCRYMPI_FMT_USG, bytes, size, nullptr) != 0)
        return nullptr;
    return Mpi(mpi);
}

/// Big-endian, padded on the left to the field's width; false for a number that does not fit.
bool writeNumber(gcry_mpi_t mpi, std::uint8_t* out)
{
    std::array<std::uint8_t, kNumberSize> buffer{};
    std::size_t written = 0;
    if (gcry_mpi_print(GCRYMPI_FMT_USG, buffer.data(), buffer.size(), &written, mpi) != 0)
        return false;
    // Nothing is written to out on failure. The number 0x0102 gives written = 2, so 30 zero bytes
    // come first and 01 02 land at offsets 30 and 31.
    std::fill_n(out, kNumberSize, 0);
    std::copy_n(buffer.data(), written, out + kNumberSize - written);
    return true;
}

Context curve()
{
    startGcrypt();
    gcry_ctx_t context = nullptr;
    if (gcry_mpi_ec_new(&context, nullptr, kCurve) != 0)
        return nullptr;
    return Context(context);
}

Mpi order(gcry_ctx_t context)
{
    // The 1 asks for a copy, which Mpi may release; the context keeps its own.
    return Mpi(gcry_mpi_ec_get_mpi("n", context, 1));
}

// True from 1 up to the order minus 1, the range in which a multiple of the base point is never
// the point at infinity.
bool inRange(const SecretKey& secret, gcry_ctx_t context)
{
    const Mpi d = numberOf(secret.data(), secret.size());
    const Mpi n = order(context);
    return d && n && gcry_mpi_cmp_ui(d.get(), 0) > 0 && gcry_mpi_cmp(d.get(), n.get()) < 0;
}

EcPoint pointOf(const Point& point, gcry_ctx_t context)
{
    // The last 36 of the 100 bytes must be zero, so that a point has one accepted tail.
    if (!std::all_of(point.begin() + 2 * kNumberSize, point.end(), [](std::uint8_t byte) { return byte == 0; }))
        return nullptr;
    const Mpi x = numberOf(point.data(), kNumberSize);
    const Mpi y = numberOf(point.data() + kNumberSize, kNumberSize);
    if (!x || !y)
        return nullptr;
    // Projective coordinates with z = 1 are the affine ones.
    const Mpi z(gcry_mpi_set_ui(nullptr, 1));
    EcPoint result(gcry_mpi_point_set(nullptr, x.get(), y.get(), z.get()));
    if (!gcry_mpi_ec_curve_point(result.get(), context))
        return nullptr;
    return result;
}

std::optional<Point> formOf(gcry_mpi_point_t point, gcry_ctx_t context)
{
    const Mpi x(gcry_mpi_new(0));
    const Mpi y(gcry_mpi_new(0));
    // Fails for the point at infinity, which has no affine coordinates.
    if (gcry_mpi_ec_get_affine(x.get(), y.get(), point, context) != 0)
        return std::nullopt;
    // Zeroed at the start, which supplies the 36 bytes after X and Y.
    Point form{};
    if (!writeNumber(x.get(), form.data()) || !writeNumber(y.get(), form.data() + kNumberSize))
        return std::nullopt;
    return form;
}

/// The point times the number, where a point of nullptr is the base point.
std::optional<Point> multiply(const SecretKey& secret, const Point* peer)
{
    const Context context = curve();
    if (!context || !inRange(secret, context.get()))
        return std::nullopt;
    EcPoint base = peer ? pointOf(*peer, context.get()) : EcPoint(gcry_mpi_ec_get_point("g", context.get(), 1));
    if (!base)
        return std::nullopt;
    const Mpi d = numberOf(secret.data(), secret.size());
    const EcPoint product(gcry_mpi_point_new(0));
    gcry_mpi_ec_mul(product.get(), d.get(), base.get(), context.get());
    return formOf(product.get(), context.get());
}

Sexp dataOf(const Digest& digest)
{
    Digest number;
    // The digest's first byte is least significant, while libgcrypt reads big-endian: 01 followed
    // by zeros must go in as zeros followed by 01 to mean 1. sign and verify both come through
    // here, so they agree.
    std::reverse_copy(digest.begin(), digest.end(), number.begin());
    gcry_sexp_t data = nullptr;
    if (gcry_sexp_build(&data, nullptr, "(data (flags gost) (value %b))", static_cast<int>(number.size()),
                        number.data()) != 0)
        return nullptr;
    return Sexp(data);
}

bool readSignatureNumber(gcry_sexp_t signature, const char* name, std::uint8_t* out)
{
    // The signature nests lists such as (r value); element 0 is the name and element 1 the number.
    const Sexp token(gcry_sexp_find_token(signature, name, 0));
    if (!token)
        return false;
    const Mpi number(gcry_sexp_nth_mpi(token.get(), 1, GCRYMPI_FMT_USG));
    return number && writeNumber(number.get(), out);
}

}  // namespace

SecretKey makeSecretKey()
{
    const Context context = curve();
    SecretKey secret;
    // Draws again rather than reducing modulo the order, which would favour some keys.
    do
        fillRandom(secret);
    while (context && !inRange(secret, context.get()));
    return secret;
}

std::optional<Point> publicKeyOf(const SecretKey& secret)
{
    return multiply(secret, nullptr);
}

std::optional<Point> mutualKey(const SecretKey& secret, const Point& peer)
{
    return multiply(secret, &peer);
}

std::optional<Signature> sign(const SecretKey& secret, const Digest& digest)
{
    const Context context = curve();
    if (!context || !inRange(secret, context.get()))
        return std::nullopt;
    gcry_sexp_t key = nullptr;
    if (gcry_sexp_build(&key, nullptr, "(private-key (ecc (curve %s) (d %b)))", kCurve, static_cast<int>(secret.size()),
                        secret.data()) != 0)
        return std::nullopt;
    const Sexp privateKey(key);
    const Sexp data = dataOf(digest);
    gcry_sexp_t made = nullptr;
    if (!data || gcry_pk_sign(&made, data.get(), privateKey.get()) != 0)
        return std::nullopt;
    // Owns made from here on; the reads below still use the raw pointer.
    const Sexp signed_(made);
    Signature signature;
    if (!readSignatureNumber(made, "r", signature.data()) ||
        !readSignatureNumber(made, "s", signature.data() + kNumberSize))
        return std::nullopt;
    return signature;
}

bool verify(const Point& publicKey, const Digest& digest, const Signature& signature)
{
    const Context context = curve();
    // The point built here serves only as a check; the key expression below takes the bytes
    // themselves.
    if (!context || !pointOf(publicKey, context.get()))
        return false;
    std::array<std::uint8_t, 1 + 2 * kNumberSize> q;
    q[0] = 0x04;  // an uncompressed point
    // X and Y without the zero tail: 1 + 64 = 65 bytes with the prefix.
    std::copy_n(publicKey.begin(), 2 * kNumberSize, q.begin() + 1);
    gcry_sexp_t key = nullptr;
    gcry_sexp_t value = nullptr;
    if (gcry_sexp_build(&key, nullptr, "(public-key (ecc (curve %s) (q %b)))", kCurve, static_cast<int>(q.size()),
                        q.data()) != 0)
        return false;
    const Sexp publicSexp(key);
    if (gcry_sexp_build(&value, nullptr, "(sig-val (gost (r %b) (s %b)))", static_cast<int>(kNumberSize),
                        signature.data(), static_cast<int>(kNumberSize), signature.data() + kNumberSize) != 0)
        return false;
    const Sexp signatureSexp(value);
    const Sexp data = dataOf(digest);
    return data && gcry_pk_verify(signatureSexp.get(), data.get(), publicSexp.get()) == 0;
}

}  // namespace platform::gost
