#pragma once

// Secret keys on a carrier. Each key file is a password-protected PKCS#8 key in PEM form, behind a few header lines
// that give the key's name and the moment it was made. Passwords arrive in cp866, as every module keeps them; an
// empty password leaves a key unprotected, and such keys open with any password.

#include "platform/certs/code.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::certs {

class Certificate;

/// A key algorithm by the name that installations configure. "ECR3410" is GOST R 34.10-2001 with the GOST R
/// 34.11-94 hash; "GOST2012-256" and "GOST2012-512" are GOST R 34.10-2012 with the Streebog hash of that size;
/// "RSA" is 2048-bit RSA with SHA-256. Any other name is refused with UnknownAlgorithm.
struct Algorithm {
    std::string name;
};

struct KeyInfo {
    std::string name;  ///< Unique on its carrier; made up from the moment of creation when none was given.
    std::string file;  ///< Stored path of the key file.
    std::time_t created = 0;
    std::string algorithm;  ///< The configured name, as above.
    bool protectedByPassword = false;
};

/// Told about every key that the password does not open; the others still load.
using RejectCallback = std::function<void(const KeyInfo& key)>;

/// Keys of a carrier. Without a password nothing is opened, so listing is free.
[[nodiscard]] Outcome<std::vector<KeyInfo>> listKeys(std::string_view carrierPath);

struct NewKey {
    std::string algorithm = "ECR3410";
    std::string password;  ///< cp866; empty for none.
    std::string name;      ///< Empty: the layer names it.
    /// Empty: the next free "key0001.pem" in the carrier. Else a path relative to the carrier, such as the fixed
    /// "DB\CRYPT\ckd.key" of older carriers.
    std::string file;
    /// Whether a file already at `file` may go: the key in it is lost for good. Without it, KeyExists.
    bool replace = false;
};

/// Generates a key on an existing carrier (NoCarrier otherwise), with randomness from the system. Extra bytes, such
/// as keystrokes, may be mixed in first with mixEntropy(). BadName for a name already on the carrier.
[[nodiscard]] Outcome<KeyInfo> generateKey(std::string_view carrierPath, const NewKey& key);

/// Adds bytes to the system's randomness; they never replace it.
void mixEntropy(std::string_view bytes);

/// Changes the password of every key of the carrier, or of none: WrongOldPassword when the old one fails to open
/// any key, NoCarrier when there are no keys. The change is one step that a crash cannot leave half done
/// (carrier_change.h), on a token too.
[[nodiscard]] Code changePasswords(std::string_view carrierPath, std::string_view oldPassword,
                                   std::string_view newPassword);

/// The same where the old password may have been typed in more than one form: each key is opened with the first form,
/// and a key that it does not open with the next, which then stands for the keys after it too. WrongOldPassword when
/// a key opens with none of the forms left.
[[nodiscard]] Code changePasswords(std::string_view carrierPath, const std::vector<std::string>& oldPasswordForms,
                                   std::string_view newPassword);

/// The same for one key file, wherever it is.
[[nodiscard]] Code changeKeyFilePassword(std::string_view keyFile, std::string_view oldPassword,
                                         std::string_view newPassword);

/// A password kept in a file, for programs that nobody types into: the file's first line, UTF-8, as cp866.
/// Nothing when the file cannot be read.
[[nodiscard]] std::optional<std::string> passwordFromFile(std::string_view path);

/// Secret keys opened from a carrier, held in memory until destroyed.
class Keys {
public:
    /// Opens every key of the carrier that the password opens; onReject hears of the others. Ok also when some or
    /// all were rejected: the caller decides from the callback and from empty(). NoCarrier when there is no key.
    [[nodiscard]] static Outcome<Keys> load(std::string_view carrierPath, std::string_view password,
                                            const RejectCallback& onReject = {});

    /// One key file, such as the fixed file of an older carrier. KeyUnreadable when the password does not open it.
    [[nodiscard]] static Outcome<Keys> loadFile(std::string_view keyFile, std::string_view password);

    Keys(Keys&&) noexcept;
    Keys& operator=(Keys&&) noexcept;
    ~Keys();

    [[nodiscard]] bool empty() const;
    [[nodiscard]] std::vector<KeyInfo> infos() const;

    /// The key whose public half the certificate holds; nothing when none does.
    [[nodiscard]] std::optional<KeyInfo> keyOf(const Certificate& certificate) const;

    /// The most recently made key, which a certificate request is for.
    [[nodiscard]] std::optional<KeyInfo> newest() const;

    struct Opened;
    [[nodiscard]] const Opened& opened() const { return *opened_; }

private:
    explicit Keys(std::unique_ptr<Opened> opened);
    std::unique_ptr<Opened> opened_;
};

/// Whose keys the carrier holds, as far as the carrier tells: the common name (cp866) of each certificate in its
/// folder, or in the folder "cert" below it, that belongs to one of its keys, once each.
[[nodiscard]] std::vector<std::string> keyOwners(std::string_view carrierPath);

/// The keys that a copy of the source carrier onto the target path would write over: those in the folder the copy
/// writes to (writtenCarrierFolder()) that are not the source's own. A key is told by its public half, so an earlier
/// copy of the same keys holds none, whatever password or name its files have; nor does a path with no carrier.
[[nodiscard]] Outcome<std::vector<KeyInfo>> keysInTheWay(std::string_view sourcePath, std::string_view targetPath);

/// Whether the certificate belongs to a key of the carrier that the password opens: Ok, NoKey, or why not.
[[nodiscard]] Code checkKeyCertificate(std::string_view carrierPath, std::string_view password,
                                       std::string_view certificateFile);

}  // namespace platform::certs
