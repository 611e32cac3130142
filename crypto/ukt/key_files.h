#pragma once

// pubkeys.ukt and seckeys.ukt: the public halves of every known user, and each user's secret halves enciphered under
// the user's password. Names here are in their stored form (names.h).

#include "platform/gost/gost.h"
#include "platform/os/byte_order.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ukt {

using KeyId = std::array<std::uint8_t, 32>;

inline constexpr std::size_t kPublicRecordSize = 225;
inline constexpr std::size_t kSecretRecordSize = 160;
inline constexpr std::size_t kContainerHeaderSize = 104;
inline constexpr std::size_t kNameFieldSize = 64;
inline constexpr std::size_t kLongestName = kNameFieldSize - 1;
inline constexpr std::size_t kDateSize = 10;
inline constexpr std::size_t kPasswordLimit = 32;  ///< What the container key holds; the rest is not used.

struct KeyFilePaths {
    std::string publicKeys;
    std::string secretKeys;
};
[[nodiscard]] KeyFilePaths keyFilesOf(std::string_view folder);

/// One user's key as the operations need it.
struct UserKey {
    platform::gost::SecretKey secret{};
    platform::gost::Point publicKey{};
    KeyId keyId{};
    std::string created;
    std::string valid;
};

struct PublicKeyRecord {
    platform::gost::Point publicKey{};
    KeyId keyId{};
    std::string nameField;  ///< 64 bytes: the name, its terminator and random bytes.
    std::string created;
    std::string valid;
    char flag = '1';

    [[nodiscard]] std::string name() const;
    [[nodiscard]] bool current() const { return flag == '1'; }
    [[nodiscard]] std::string bytes() const;
    /// Empty unless the record begins with "P1_UKT".
    [[nodiscard]] static std::optional<PublicKeyRecord> parse(std::string_view record);
};

/// The records of a public-key file: 0, or 110 for a record without its tag or a piece shorter than a record.
[[nodiscard]] int parsePublicKeys(std::string_view file, std::vector<PublicKeyRecord>& records);

/// The user's current public record from a key folder: 0, 107, 110, 113, 116.
[[nodiscard]] int readCurrentPublicKey(const char* folder, const std::string* name, PublicKeyRecord& record);

/// The user's current key from the secret file (with the password) and the public one: 0 or a code.
[[nodiscard]] int readUserKey(const char* publicFolder, const char* secretFolder, const std::string* name,
                              const std::string& password, UserKey& key);

/// The key ID: the hash of the secret key followed by the public one.
[[nodiscard]] KeyId keyIdOf(const platform::gost::SecretKey& secret, const platform::gost::Point& publicKey);

struct NewKey {
    std::string name;
    std::string password;
    std::string created;
    std::string valid;
    char flag = '1';
};

/// Adds a key pair to both files, or to neither: 0 or a code.
[[nodiscard]] int makeKey(const char* publicFolder, const char* secretFolder, const NewKey& request, UserKey& made);

[[nodiscard]] int changePassword(const char* secretFolder, const std::string& name, const std::string& oldPassword,
                                 const std::string& newPassword);

/// Appends the records of a file exported elsewhere, unless the folder has a current key of that name.
[[nodiscard]] int addPublicKeys(const char* publicFolder, const std::string& name, const char* recordFile);

/// The records of pubkeys.ukt in a plain folder: 0, 107 or 110.
[[nodiscard]] int readPublicKeys(const char* folder, std::vector<PublicKeyRecord>& records);

/// Key IDs and public keys are shown in upper-case hexadecimal digits, two a byte.
template <class Bytes>
[[nodiscard]] std::string hexOf(const Bytes& bytes)
{
    return platform::hexText(bytes, platform::HexCase::Upper);
}

}  // namespace ukt
