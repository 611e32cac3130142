#pragma once

// A crypto provider module signs and encrypts the documents queued for the bank, and decrypts and verifies the files
// received from it. Exactly one is active for a user: key CODE_DLL of section Interface of the settings names it.

#include "kernel/data/binding/export.h"
#include "platform/os/encoding.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core {
class DTable;
class TaskINI;
}  // namespace core

namespace contracts {

inline constexpr std::string_view kDefaultCryptoModule = "sealomega.dll";

/// Where the signatures are listed when the module does not export kGetSectionKey.
inline constexpr std::string_view kDefaultKeySection = "KeyRSA";

/// The keys that every module keeps in a record of its key section: the signature's name and its SignerRole.
inline constexpr std::string_view kSignatureName = "IdentRSA";
inline constexpr std::string_view kSignatureRole = "StatRSA";

/// A row's STAT is the sum of the roles that have yet to sign it; Operator alone means that anyone may.
enum class SignerRole { None = 0, Operator = 2, Second = 4, First = 8 };

enum class KeyPurpose { Signing = 0, Decoding = 1, CodingToBank = 2, DecodingWithBank = 3 };

/// What a module asks of the host's key prompt.
struct KeyRequest {
    std::string_view keySection;  ///< lists the signatures to choose from
    std::string_view setSection;  ///< holds KeyBank
    KeyPurpose purpose = KeyPurpose::Signing;
    std::string ident;  ///< the signature to preselect, or empty
    bool withPassword = true;
};

/// A signature's name and its password. An empty ident means that the prompt was cancelled.
struct KeyAnswer {
    std::string ident;
    std::string password;
};

/// One call of a module over some rows of a queue. The module keeps nothing of it.
///
/// The outcome is in the rows: a row is coded when its STAT is 0 and DEST names the file for the bank, and decoded
/// when its LENDST is not 0 and DEST names the plain file. A row that fails is left as it was.
struct CryptoTask {
    core::TaskINI* task = nullptr;  ///< the user's settings
    core::DTable* docs = nullptr;
    std::string workDir;   ///< the folder of the SOURCE and DEST files, with its trailing separator
    std::string keyIdent;  ///< the signature to preselect, or empty

    /// Called at most once, before any row.
    std::function<KeyAnswer(const KeyRequest&)> askKey;

    /// Move `docs` to the first and to the next row to process; false when there is none.
    std::function<bool()> firstDoc;
    std::function<bool()> nextDoc;
};

/// Stands in for the key prompt in unattended calls.
struct CryptoKeyPass {
    WinText ident;
    std::string password;
    bool done = false;  ///< set once the module has walked the rows, whatever became of them
};

/// The module's settings dialog. Releases the lock slot of the settings when it closes.
inline constexpr core::Export<void(std::string_view caption, std::string_view parameter)> kSetCode{"_SET_CODE"};

/// Optional: the name of the module's key section.
inline constexpr core::Export<std::string()> kGetSectionKey{"_GET_SECTION_KEY"};

/// Adds one signer's signature to each row that awaits it, and encrypts the rows that await no other.
inline constexpr core::Export<void(CryptoTask&)> kCodeFunc{"_CODE_FUNC"};
inline constexpr core::Export<void(CryptoTask&, bool verbose)> kCodeFuncN{"_CODE_FUNC_N"};
inline constexpr core::Export<void(CryptoTask&)> kCodeFuncNv{"_CODE_FUNC_NV"};

/// Optional: coding without the prompt. Null when the keys could not be reached.
inline constexpr core::Export<CryptoKeyPass*(CryptoTask&, CryptoKeyPass&)> kCodeFuncExt{"_CODE_FUNC_EXT"};

/// Decrypts and verifies each row whose DEST is empty. The user decides about a document that the bank did not sign.
inline constexpr core::Export<void(CryptoTask&)> kDecodeFunc{"_DECODE_FUNC"};

/// A document that the user let through without the bank's signature ends in a notice with these words.
inline constexpr std::string_view kNotSignedByBankNotice = "На данном документе отсутствовала подпись банка"_dos;

/// Decoding without the prompt and without questions: a document that the bank did not sign stays undecoded.
inline constexpr core::Export<void(CryptoTask&, CryptoKeyPass&)> kDecodeFuncExt{"_DECODE_FUNC_EXT"};

/// Optional: one of the signatures that have a role, as the user chooses it (cp1251); nothing when cancelled or when
/// none has a role.
inline constexpr core::Export<std::optional<WinText>()> kGetNameUser{"_GETNAMEUSER"};

/// Optional: the MD5 digest of a file, and a zero byte after it. 0, or 1 when the file cannot be read.
inline constexpr core::Export<int(unsigned char (&digest)[17], std::string_view file)> kGetMd5{"_GET_MD5"};

}  // namespace contracts
