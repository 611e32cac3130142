#pragma once

// What the crypto module over the token library offers besides the crypto-module entries: the section of the bank's
// key, its key operations, and one call that signs, encrypts or decrypts a single file for programs without a queue.
//
// Key folders are stored paths (cp866), or a token's "etoken:\<directory>". Names and passwords are cp1251.
//
// Threads: the key operations (_MAKEKEY, _KEYINFO, _CHANGEPSW, _ADDPUBKEY, _PRINTCARD) show messages and print, and are
// called on the interface thread. The file operations (_UKT and the three it chooses from) and the section and date
// entries may be called on any thread, a transport's session thread too. Whichever thread asks, a token's password is
// asked for in a modal form on the interface thread and the call waits for the user there, so a caller on another
// thread must not keep the interface thread waiting for it. The token library keeps one password and one prompt per
// process: one call at a time.

#include "kernel/data/binding/export.h"
#include "platform/os/encoding.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace contracts {

inline constexpr std::string_view kTokenModule = "sealgamma.dll";

/// The section of zbr.ini whose first record names the bank's key.
inline constexpr core::Export<std::string()> kGetBankSection{"_GET_BANK_SECTION"};

/// A key as the key files hold it. Dates are "dd.mm.yyyy"; the key ID has 64 hexadecimal digits and the public key
/// 200.
struct TokenKey {
    std::string created;
    std::string valid;
    std::string keyId;
    std::string publicKey;
};

/// Makes a key pair that becomes the name's current key. Nothing on any failure, and nothing is shown.
inline constexpr core::Export<std::optional<TokenKey>(std::string_view pubDir, std::string_view secDir,
                                                      const WinText& name, const WinText& password,
                                                      std::string_view created, std::string_view valid)>
    kMakeKey{"_MAKEKEY"};

/// The name's current key. Without a secret folder only the public record is read, and the password is not needed.
/// Nothing after a message.
inline constexpr core::Export<std::optional<TokenKey>(std::string_view pubDir, std::optional<std::string_view> secDir,
                                                      const WinText& name, const WinText& password)>
    kKeyInfo{"_KEYINFO"};

/// False after a message; the key files are then as they were.
inline constexpr core::Export<bool(std::string_view secDir, const WinText& name, const WinText& oldPassword,
                                   const WinText& newPassword)>
    kChangePassword{"_CHANGEPSW"};

/// Adds another's public-key record from a file; the token library's code (0 done).
inline constexpr core::Export<int(std::string_view pubDir, const WinText& name, std::string_view recordFile)>
    kAddPublicKey{"_ADDPUBKEY"};

/// The texts of a key registration card, in the order of the card's fields.
struct KeyCard {
    std::string name;       ///< cp866
    std::string publicKey;  ///< the 200 digits in pairs, with ":" between
    std::string keyId;
    std::string created;
    std::string valid;
    std::array<std::string, 9> more;
};

enum class CardResult { Printed = 0, NoForm = 1016, NoPrinting = 1017 };

/// Prints the card through the document lists' file printing.
inline constexpr core::Export<CardResult(const KeyCard&)> kPrintCard{"_PRINTCARD"};

/// Today and the end of a new key's validity, each "dd.mm.yyyy".
struct KeyDates {
    std::string created;
    std::string valid;
};
inline constexpr core::Export<KeyDates()> kGetKeyDate{"_GET_KEY_DATE"};

enum class FileOperation { Encrypt = 1, Decrypt = 2, Sign = 3 };

/// The token library's code of the last step (0 done); -1 for an operation that is none of the three.
///
/// `params` starts with the signature's name and its password; then come the recipients of Encrypt, or the sender of
/// Decrypt. Each operation is traced in ukt_uni.log in the current folder.
inline constexpr core::Export<int(int operation, std::string_view inFile, std::string_view outFile,
                                  std::string_view pubDir, std::string_view secDir, std::span<const WinText> params)>
    kUkt{"_UKT"};

inline constexpr core::Export<int(std::string_view inFile, std::string_view outFile, std::string_view pubDir,
                                  std::string_view secDir, const WinText& name, const WinText& password,
                                  std::span<const WinText> recipients)>
    kUktCode{"_UKT_CODE"};
inline constexpr core::Export<int(std::string_view inFile, std::string_view outFile, std::string_view pubDir,
                                  std::string_view secDir, const WinText& name, const WinText& password,
                                  const WinText& sender)>
    kUktDecode{"_UKT_DECODE"};
inline constexpr core::Export<int(std::string_view inFile, std::string_view outFile, std::string_view pubDir,
                                  std::string_view secDir, const WinText& name, const WinText& password)>
    kUktSign{"_UKT_SIGN"};

}  // namespace contracts
