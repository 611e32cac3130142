#pragma once

#include "crypto/rsa/engine/bytes.h"

#include <compare>
#include <optional>
#include <variant>

struct gcry_mpi;

namespace rsa {

inline constexpr unsigned kLargestModulusBits = 1152;

/// A large unsigned integer. Its memory is erased when it is released.
class Number {
public:
    Number(unsigned long value = 0);  // NOLINT(google-explicit-constructor): small values mix with large ones
    Number(const Number& other);
    Number& operator=(Number other) noexcept;
    ~Number();

    /// Most significant byte first, here and below.
    [[nodiscard]] static Number fromBytes(std::string_view bytes);

    /// The lowest `size` bytes.
    [[nodiscard]] Secret toBytes(std::size_t size) const;
    [[nodiscard]] Secret toBytes() const { return toBytes(byteCount()); }

    [[nodiscard]] unsigned bitCount() const;
    [[nodiscard]] std::size_t byteCount() const { return (bitCount() + 7) / 8; }

    friend std::strong_ordering operator<=>(const Number& left, const Number& right);
    friend bool operator==(const Number& left, const Number& right) { return std::is_eq(left <=> right); }
    friend Number operator+(const Number& left, const Number& right);
    friend Number operator-(const Number& left, const Number& right);
    friend Number operator*(const Number& left, const Number& right);

    // The modulus of these must not be 0.
    friend Number operator%(const Number& value, const Number& modulus);
    [[nodiscard]] Number power(const Number& exponent, const Number& modulus) const;
    [[nodiscard]] std::optional<Number> inverse(const Number& modulus) const;

private:
    gcry_mpi* value_;
};

enum class PowerError { ZeroModulus = -2, BaseTooLarge = -3, ExponentTooLarge = -4 };

/// The public operation, for values that come from outside.
[[nodiscard]] std::variant<Number, PowerError> mpModExp(const Number& base, const Number& exponent,
                                                        const Number& modulus);

struct SecretNumbers {
    Number d;
    Number p;  ///< above 1, as is q
    Number q;
    Number u;  ///< the inverse of the smaller prime modulo the larger
};

/// The secret operation in Chinese-remainder form, whichever of the primes is the larger.
[[nodiscard]] Number rsaSecret(const Number& input, const SecretNumbers& key);

/// A number as packets hold it: a 16-bit count of bits, then its bytes.
[[nodiscard]] std::string mpiBytes(const Number& number);

/// The bytes of such a number. The reader fails at one that is longer than the largest modulus.
std::string_view readMpiBody(FieldReader& fields);
Number readMpi(FieldReader& fields);

}  // namespace rsa
