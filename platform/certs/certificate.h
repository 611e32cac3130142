#pragma once

// X.509 certificates as the modules see them: texts in cp1251, dates as "dd.mm.yyyy hh:mm:ss" in GMT, and identity
// as the whole certificate, never its serial number alone.

#include "platform/certs/code.h"
#include "platform/certs/name_record.h"
#include "platform/os/encoding.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::certs {

/// What a certificate shows. Multi-line texts end with a line feed.
struct CertificateRecord {
    WinText version;       ///< "1" to "3".
    WinText serialNumber;  ///< Upper-case hexadecimal.
    WinText notBefore;     ///< "dd.mm.yyyy hh:mm:ss", GMT.
    WinText notAfter;
    NameRecord issuer;
    NameRecord subject;
    WinText publicKey;      ///< The algorithm's name, then the key in hexadecimal lines.
    WinText keyParameters;  ///< The key's parameter set, or empty.
    WinText signature;      ///< The signature algorithm, then the signature in hexadecimal lines.
    WinText text;           ///< The certificate in PEM form.
};

class Certificate {
public:
    /// PEM or DER; BadFormat otherwise.
    [[nodiscard]] static Outcome<Certificate> parse(std::string_view bytes);
    [[nodiscard]] static Outcome<Certificate> readFile(std::string_view path);

    Certificate(const Certificate& other);
    Certificate& operator=(const Certificate& other);
    Certificate(Certificate&&) noexcept;
    Certificate& operator=(Certificate&&) noexcept;
    ~Certificate();

    [[nodiscard]] std::string der() const;
    [[nodiscard]] std::string pem() const;

    /// The same certificate: the same bytes.
    [[nodiscard]] bool operator==(const Certificate& other) const;

    [[nodiscard]] CertificateRecord record() const;

    /// "/C=RU/O=Bank/CN=Operator": the fields in the certificate's order, in cp1251, with no escaping.
    [[nodiscard]] WinText subjectLine() const;
    [[nodiscard]] WinText issuerLine() const;

    [[nodiscard]] std::time_t notBefore() const;
    [[nodiscard]] std::time_t notAfter() const;

    /// The GOST R 34.11-94 hash ("RUS-HASH") of the certificate's bytes, in upper-case hexadecimal.
    [[nodiscard]] std::string fingerprint() const;

    struct Held;
    [[nodiscard]] const Held& held() const { return *held_; }
    explicit Certificate(std::unique_ptr<Held> held);

private:
    std::unique_ptr<Held> held_;
};

/// The date form of every record: "dd.mm.yyyy hh:mm:ss", GMT.
[[nodiscard]] std::string gmtText(std::time_t moment);

struct StoredCertificate {
    std::string path;
    Certificate certificate;
};

/// Every certificate of a folder ("*.pem" in any letter case, "*.cer", and on a token the numbered files), sorted by
/// file name. Files that hold no certificate are passed over.
[[nodiscard]] std::vector<StoredCertificate> certificatesIn(std::string_view folder);

/// The same, or the code that kept a folder from being read, such as a token's refused PIN. A missing folder holds
/// none.
[[nodiscard]] Outcome<std::vector<StoredCertificate>> storedCertificates(std::string_view folder);

/// Every certificate file of a folder ("*.pem" in any letter case, "*.cer", and on a token the numbered files),
/// sorted by name. Files that hold no certificate are passed over.
[[nodiscard]] std::vector<std::string> certificateFiles(std::string_view folder);

/// A folder or token path of certificates: where the same certificate is already stored, if anywhere.
[[nodiscard]] std::optional<std::string> findCertificate(std::string_view storePath, const Certificate& certificate);

/// The first of cert0000.pem, cert0001.pem, ... that the folder lacks.
[[nodiscard]] std::string freeCertificateName(std::string_view folder);

struct Stored {
    std::string path;
    bool alreadyThere = false;
};

/// Puts a certificate into a store without duplicates: the folder is created when missing; a certificate that is
/// there already, by its whole bytes, gives the existing path. In a folder a new one becomes the first free
/// certNNNN.pem, on a token the first free numbered file.
[[nodiscard]] Outcome<Stored> storeCertificate(std::string_view storePath, const Certificate& certificate);

}  // namespace platform::certs
