#pragma once

#include <optional>
#include <utility>

namespace platform::certs {

/// What every operation of the certificate layer answers. The modules show these numbers in their messages, so they
/// never change; the ones below 200 are those that callers act upon.
enum class Code : int {
    Ok = 0,
    WrongOldPassword = 107,  ///< A password change found a key that the old password does not open.
    NotSigned = 129,         ///< The data carries no signature; the content comes out as it stands.
    NoCarrier = 169,         ///< Nothing usable at the carrier path: missing, empty, or no key on it.
    KeyUnreadable = 172,     ///< The secret key could not be read with the password given.
    Cancelled = 179,         ///< The user cancelled a question on the way, such as a token's PIN; callers pass it on.
    CarrierExists = 180,     ///< Carrier files are already at the path and overwriting was not allowed.

    EngineMissing = 200,     ///< The GOST engine cannot be loaded: nothing is done without it.
    UnknownAlgorithm = 201,  ///< A key algorithm or hash name that the layer does not know.
    ReadFailed = 202,        ///< A file could not be read.
    WriteFailed = 203,       ///< A file could not be written; what was there is unchanged.
    BadFormat = 204,         ///< Not a certificate, key, request, revocation list or CMS message.
    NoKey = 205,             ///< No key of the carrier belongs to the certificate, or opens the message.
    BadSignature = 206,      ///< A signature does not verify over the content.
    Untrusted = 207,         ///< The certificate does not chain to an authority of the store.
    Revoked = 208,           ///< A revocation list of the store names the certificate.
    Expired = 209,           ///< Outside its dates: ended, or not begun yet.
    CryptoFailed = 210,      ///< OpenSSL refused the operation for a reason of its own.
    BadName = 211,           ///< A key name that is empty or already on the carrier.
    OtherContent = 212,      ///< A signer was to be added to signed data whose content is not the one given.
    TokenAbsent = 213,       ///< No token in the reader that the token path names.
    BadSubject = 214,        ///< A subject field that a certificate cannot hold: too long, or not encodable.
    TokenPinRefused = 215,   ///< The token refused the PIN given; it is asked anew next time.
    TokenLocked = 216,       ///< Refused PINs have locked the token: it opens no more until it is formatted again.
    KeyExists = 217,         ///< A key file is already where a new key was to go, and replacing it was not allowed.
};

/// A value, or the code of the failure that kept it from being made.
template <class T>
class Outcome {
public:
    Outcome(T value) : value_(std::move(value)) {}  // NOLINT: an outcome is made from its value implicitly
    Outcome(Code code) : code_(code) {}             // NOLINT: and from its failure

    [[nodiscard]] Code code() const { return code_; }
    [[nodiscard]] bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] T& value() & { return *value_; }
    [[nodiscard]] const T& value() const& { return *value_; }
    [[nodiscard]] T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }

private:
    std::optional<T> value_;
    Code code_ = Code::Ok;
};

/// Zero for Ok, else the number a module reports.
[[nodiscard]] constexpr int number(Code code)
{
    return static_cast<int>(code);
}

}  // namespace platform::certs
