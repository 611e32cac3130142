/*
 * Gives libgcrypt's integers value semantics and builds on them the RSA operations and the number
 * format of packets. A Number owns one handle; the arithmetic creates a fresh Number and lets the
 * library fill it, so operands are never changed. Outside values go through mpModExp, which checks
 * ranges, while rsaSecret expects a usable key.
 */
#include "crypto/rsa/engine/number.h"

#include "crypto/rsa/engine/primitives.h"

#include <gcrypt.h>

#include <algorithm>
#include <new>
#include <utility>

namespace rsa {

Number::Number(unsigned long value)
{
    // The library must be started before its first integer is made. Copying needs no such call, as
    // the source already went through here.
    startGcrypt();
    value_ = gcry_mpi_set_ui(nullptr, value);
}

Number::Number(const Number& other) : value_(gcry_mpi_copy(other.value_)) {}

Number& Number::operator=(Number other) noexcept
{
    // The parameter is a copy of its own: it leaves with the old handle and releases it, which
    // makes self-assignment harmless.
    std::swap(value_, other.value_);
    return *this;
}

Number::~Number()
{
    gcry_mpi_release(value_);
}

Number Number::fromBytes(std::string_view bytes)
{
    Number number;
    if (bytes.empty())
        return number;
    gcry_mpi_t scanned = nullptr;
    if (gcry_mpi_scan(&scanned, GCRYMPI_FMT_USG, bytes.data(), bytes.size(), nullptr) != 0)
        throw std::bad_alloc();
    // The handle made by the constructor is released here, or it would leak.
    gcry_mpi_release(std::exchange(number.value_, scanned));
    return number;
}

Secret Number::toBytes(std::size_t size) const
{
    const std::size_t used = byteCount();
    Secret padded(std::max(size, used));
    // The digits are set against the end of the buffer, then the last `size` bytes are taken. With
    // size 4 and 2 used, they start at offset 2; with size 2 and 3 used, the top byte is cut off.
    auto* const start = reinterpret_cast<unsigned char*>(padded.data()) + padded.size() - used;
    if (gcry_mpi_print(GCRYMPI_FMT_USG, start, used, nullptr, value_) != 0)
        throw std::bad_alloc();
    return Secret(padded.view().substr(padded.size() - size));
}

unsigned Number::bitCount() const
{
    return gcry_mpi_get_nbits(value_);
}

std::strong_ordering operator<=>(const Number& left, const Number& right)
{
    return gcry_mpi_cmp(left.value_, right.value_) <=> 0;
}

Number operator+(const Number& left, const Number& right)
{
    Number sum;
    gcry_mpi_add(sum.value_, left.value_, right.value_);
    return sum;
}

// The left side must not be the smaller: the library would give a negative value, and toBytes
// writes no sign.
Number operator-(const Number& left, const Number& right)
{
    Number difference;
    gcry_mpi_sub(difference.value_, left.value_, right.value_);
    return difference;
}

Number operator*(const Number& left, const Number& right)
{
    Number product;
    gcry_mpi_mul(product.value_, left.value_, right.value_);
    return product;
}

Number operator%(const Number& value, const Number& modulus)
{
    Number remainder;
    gcry_mpi_mod(remainder.value_, value.value_, modulus.value_);
    return remainder;
}

Number Number::power(const Number& exponent, const Number& modulus) const
{
    Number result;
    gcry_mpi_powm(result.value_, value_, exponent.value_, modulus.value_);
    return result;
}

std::optional<Number> Number::inverse(const Number& modulus) const
{
    Number result;
    if (!gcry_mpi_invm(result.value_, value_, modulus.value_))
        return std::nullopt;
    return result;
}

std::variant<Number, PowerError> mpModExp(const Number& base, const Number& exponent, const Number& modulus)
{
    // Tested first, since any base would count as too large for a modulus of 0.
    if (modulus == 0)
        return PowerError::ZeroModulus;
    if (base >= modulus)
        return PowerError::BaseTooLarge;
    if (exponent >= modulus)
        return PowerError::ExponentTooLarge;
    return base.power(exponent, modulus);
}

Number rsaSecret(const Number& input, const SecretNumbers& key)
{
    const auto [p, q] = std::minmax(key.p, key.q);
    // The stored inverse is used only if it fits this order of the primes; otherwise it is worked
    // out anew.
    const Number u = p * key.u % q == 1 ? key.u : p.inverse(q).value_or(0);

    const Number modP = (input % p).power(key.d % (p - 1), p);
    const Number modQ = (input % q).power(key.d % (q - 1), q);
    // Adding q first keeps the difference from going negative, as modP is below p and p is not
    // above q. With p 5, q 11, d 27 and input 13: modP is 2, modQ is 7, u is 9, (7 + 11 - 2) * 9 %
    // 11 is 1, and the result is 2 + 5 * 1 = 7.
    return modP + p * ((modQ + q - modP) * u % q);
}

std::string mpiBytes(const Number& number)
{
    // The number 5 has 3 bits and becomes the bytes 00 03 05.
    return bigEndian(number.bitCount(), 2).append(number.toBytes().view());
}

std::string_view readMpiBody(FieldReader& fields)
{
    const unsigned bits = fields.number(2);
    if (bits > kLargestModulusBits)
        fields.fail();
    // Rounds up to whole bytes, so 9 bits take 2.
    return fields.bytes((bits + 7) / 8);
}

Number readMpi(FieldReader& fields)
{
    return Number::fromBytes(readMpiBody(fields));
}

}  // namespace rsa
