/*
 * Turns PEM or DER bytes into checked X.509 objects, shows their fields as text, and keeps them in
 * folders or on tokens without duplicates. A Certificate owns one reference to an OpenSSL X509,
 * and its copies share that object by reference count. Bytes enter through parse(), which
 * readFile() calls and storedCertificates() reaches for each candidate file; the listing and
 * searching functions build on that scan. Storing runs in a fixed order: make the folder, look for
 * the same certificate, choose a free name, write. Equality and the fingerprint both rest on the
 * DER bytes.
 */
#include "platform/certs/certificate.h"

#include "platform/certs/carrier.h"
#include "platform/certs/engine.h"
#include "platform/certs/openssl.h"
#include "platform/certs/stored_files.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <cstdio>

namespace platform::certs {
namespace {

// "DB" becomes "DB\" and "DB\" stays as it is. An empty folder stays empty, since a lone separator
// would turn a relative name into one at the root.
std::string withSeparator(std::string folder)
{
    if (!folder.empty() && !isSeparator(folder.back()))
        folder += '\\';
    return folder;
}

// Exactly four decimal digits: "0007" passes, while "7", "00071" and "000a" do not.
bool isNumberedName(std::string_view name)
{
    return name.size() == 4 && name.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

Certificate::Certificate(std::unique_ptr<Held> held) : held_(std::move(held)) {}

// The copy shares the X509 instead of duplicating it. The reference is raised first because
// reset() takes over one reference, which this object's destructor gives back.
Certificate::Certificate(const Certificate& other) : held_(std::make_unique<Held>())
{
    X509_up_ref(raw(other));
    held_->x509.reset(raw(other));
}

Certificate& Certificate::operator=(const Certificate& other)
{
    if (this != &other) {
        if (!held_)
            held_ = std::make_unique<Held>();  // this one was moved from
        // The new reference is taken before reset() drops the old one. When both objects already
        // share one X509 with a count of 2, it goes to 3 and back to 2, and never touches zero in
        // between.
        X509_up_ref(raw(other));
        held_->x509.reset(raw(other));
    }
    return *this;
}

// A move leaves the source with a null held_, which held() dereferences unchecked; a certificate
// that was moved from may only be assigned to or destroyed.
Certificate::Certificate(Certificate&&) noexcept = default;
Certificate& Certificate::operator=(Certificate&&) noexcept = default;
Certificate::~Certificate() = default;

namespace {

// OpenSSL takes some fields that break the encoding's rules and writes them back otherwise, so that the same
// certificate would have two fingerprints and compare unequal to itself once stored and read again.
bool readsBackAsItself(const Certificate& certificate)
{
    // The certificate is written, read again and written once more, and the two encodings must
    // match. A failed first write gives an empty string, which does not parse and so ends in false
    // as well.
    const std::string written = certificate.der();
    BioPtr in = memoryIn(written);
    const X509Ptr again(d2i_X509_bio(in.get(), nullptr));
    ERR_clear_error();
    if (!again)
        return false;
    // A null pointer makes i2d_X509 allocate the buffer itself, which is why OPENSSL_free has to
    // release it.
    unsigned char* encoded = nullptr;
    const int length = i2d_X509(again.get(), &encoded);
    if (length <= 0)
        return false;
    const bool same =
        std::string_view(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(length)) == written;
    OPENSSL_free(encoded);
    return same;
}

}  // namespace

// Three gates in order: the bytes must parse, the public key must decode, and the encoding must
// survive a round trip. Failing any of them gives BadFormat; an engine that does not start gives
// its own code, since GOST keys cannot be judged without it.
Outcome<Certificate> Certificate::parse(std::string_view bytes)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    BioPtr in = memoryIn(bytes);
    X509Ptr x509(looksLikePem(bytes) ? PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr)
                                     : d2i_X509_bio(in.get(), nullptr));
    // OpenSSL reads a certificate whose key it cannot decode and keeps no key: such a certificate checks nothing,
    // and written back it is no longer the bytes that were read.
    const bool keyDecodes = x509 && X509_get0_pubkey(x509.get()) != nullptr;
    // Failed reads leave entries in OpenSSL's error queue for this thread, where a later call
    // could take them for its own.
    ERR_clear_error();
    if (!keyDecodes)
        return Code::BadFormat;
    Outcome<Certificate> certificate = adopt(std::move(x509));
    if (certificate && !readsBackAsItself(*certificate))
        return Code::BadFormat;
    return certificate;
}

// A file that cannot be read keeps the code of the reading, so callers can tell it from a file
// that was read and holds no certificate (BadFormat).
Outcome<Certificate> Certificate::readFile(std::string_view path)
{
    const Outcome<std::string> bytes = readStored(path);
    if (!bytes)
        return bytes.code();
    return parse(*bytes);
}

// Empty when OpenSSL cannot encode the certificate.
std::string Certificate::der() const
{
    unsigned char* encoded = nullptr;
    const int length = i2d_X509(raw(*this), &encoded);
    if (length <= 0)
        return {};
    std::string bytes(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(length));
    OPENSSL_free(encoded);
    return bytes;
}

std::string Certificate::pem() const
{
    BioPtr out = memoryOut();
    PEM_write_bio_X509(out.get(), raw(*this));
    return drain(out.get());
}

bool Certificate::operator==(const Certificate& other) const
{
    return der() == other.der();
}

CertificateRecord Certificate::record() const
{
    X509* x509 = raw(*this);
    CertificateRecord record;
    // X.509 counts versions from zero: a stored 2 is shown as "3".
    record.version = WinText::fromBytes(std::to_string(X509_get_version(x509) + 1));
    // The number and its hexadecimal text are allocated for this call and freed here, unlike the
    // get0 results in this method, which belong to the certificate and must not be freed.
    if (BIGNUM* serial = ASN1_INTEGER_to_BN(X509_get0_serialNumber(x509), nullptr)) {
        char* hex = BN_bn2hex(serial);
        record.serialNumber = WinText::fromBytes(hex);
        OPENSSL_free(hex);
        BN_free(serial);
    }
    record.notBefore = WinText::fromBytes(gmtText(notBefore()));
    record.notAfter = WinText::fromBytes(gmtText(notAfter()));
    record.issuer = nameRecord(X509_get_issuer_name(x509));
    record.subject = nameRecord(X509_get_subject_name(x509));
    EVP_PKEY* key = X509_get0_pubkey(x509);
    if (key) {
        record.publicKey = publicKeyText(key);
        char parameters[80] = {};
        // A key with no named group, such as an RSA key, fails this query, and keyParameters stays
        // empty.
        if (EVP_PKEY_get_utf8_string_param(key, "group", parameters, sizeof parameters, nullptr))
            record.keyParameters = WinText::fromBytes(std::string(parameters) + "\n");
    }
    const ASN1_BIT_STRING* signature = nullptr;
    const X509_ALGOR* algorithm = nullptr;
    X509_get0_signature(&signature, &algorithm, x509);
    if (signature && algorithm) {
        const int nid = OBJ_obj2nid(algorithm->algorithm);
        // An algorithm that OpenSSL has no number for is shown as "?", so the signature's
        // hexadecimal lines still start on the second line.
        record.signature = WinText::fromBytes(std::string(nid != NID_undef ? OBJ_nid2ln(nid) : "?") + "\n");
        record.signature +=
            hexLines(ASN1_STRING_get0_data(signature), static_cast<std::size_t>(ASN1_STRING_length(signature)));
    }
    record.text = WinText::fromBytes(pem());
    // Clears what the optional queries above may have left behind, such as the group of a key that
    // has none.
    ERR_clear_error();
    return record;
}

WinText Certificate::subjectLine() const
{
    return nameLine(X509_get_subject_name(raw(*this)));
}

WinText Certificate::issuerLine() const
{
    return nameLine(X509_get_issuer_name(raw(*this)));
}

std::time_t Certificate::notBefore() const
{
    return timeOf(X509_get0_notBefore(raw(*this)));
}

std::time_t Certificate::notAfter() const
{
    return timeOf(X509_get0_notAfter(raw(*this)));
}

std::string Certificate::fingerprint() const
{
    return hashWithCryptoProParameters(der());
}

// struct tm counts months from 0 and years from 1900, hence the two additions: moment 0 gives
// "01.01.1970 00:00:00".
std::string gmtText(std::time_t moment)
{
    struct tm parts {};
    gmtime_r(&moment, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", parts.tm_mday, parts.tm_mon + 1,
                  parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

// Folds a folder that cannot be read into an empty list. Callers that must tell the two apart use
// storedCertificates().
std::vector<StoredCertificate> certificatesIn(std::string_view folder)
{
    Outcome<std::vector<StoredCertificate>> found = storedCertificates(folder);
    return found ? std::move(*found) : std::vector<StoredCertificate>{};
}

// A folder path that cannot be mapped counts as holding nothing, while a mapped folder that cannot
// be listed returns its code. The paths given back are built on the mapped folder, not on the
// caller's spelling of it.
Outcome<std::vector<StoredCertificate>> storedCertificates(std::string_view folder)
{
    std::vector<StoredCertificate> found;
    const Outcome<std::string> real = mappedPath(folder);
    if (!real)
        return found;
    const std::string base = withSeparator(*real);
    const Outcome<std::vector<StoredEntry>> entries = storedEntries(base);
    if (!entries)
        return entries.code();
    for (const StoredEntry& entry : *entries) {
        // The name is tested before the file is opened, so other files are never read. A fitting
        // name proves nothing yet: a file that then fails to parse is skipped and does not end the
        // scan.
        const bool named = matchesMask(entry.name, "*.pem") || matchesMask(entry.name, "*.cer") ||
                           matchesMask(entry.name, "*.crt") || isNumberedName(entry.name);
        if (entry.isFolder || !named)
            continue;
        if (Outcome<Certificate> certificate = Certificate::readFile(base + entry.name))
            found.push_back({base + entry.name, std::move(*certificate)});
    }
    return found;
}

// Reads and parses every candidate just to list it, so the cost grows with the folder's contents.
std::vector<std::string> certificateFiles(std::string_view folder)
{
    std::vector<std::string> files;
    for (StoredCertificate& stored : certificatesIn(folder))
        files.push_back(std::move(stored.path));
    return files;
}

// The first match in listing order wins, and its path is moved out of the temporary list.
std::optional<std::string> findCertificate(std::string_view storePath, const Certificate& certificate)
{
    for (StoredCertificate& stored : certificatesIn(storePath)) {
        if (stored.certificate == certificate)
            return std::move(stored.path);
    }
    return std::nullopt;
}

// Gaps are filled: with cert0000.pem and cert0002.pem present the answer is cert0001.pem. Four
// digits are a minimum width, so cert9999.pem is followed by cert10000.pem.
std::string freeCertificateName(std::string_view folder)
{
    const std::string base = withSeparator(std::string(folder));
    for (int number = 0;; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "cert%04d.pem", number);
        const Outcome<bool> taken = storedExists(base + name);
        // A failed existence test also ends the search; otherwise a folder that answers no test
        // would keep this loop running forever. The write that follows then meets the problem and
        // reports it.
        if (!taken || !*taken)
            return base + name;
    }
}

Outcome<Stored> storeCertificate(std::string_view storePath, const Certificate& certificate)
{
    if (const Code made = makeStoredFolder(storePath); made != Code::Ok)
        return made;
    // The search comes before a name is chosen, so storing the same certificate again writes
    // nothing and returns the earlier path with alreadyThere set.
    if (std::optional<std::string> existing = findCertificate(storePath, certificate))
        return Stored{std::move(*existing), true};

    std::string target;
    if (isTokenPath(storePath)) {
        const Outcome<std::string> free = freeNumberedName(storePath);
        if (!free)
            return free.code();
        target = withSeparator(std::string(storePath)) + *free;
    } else {
        target = freeCertificateName(storePath);
    }
    // The name was free a moment ago, but another process may have taken it since;
    // Replace::Refused asks for a failure then, rather than the loss of that file.
    if (const Code written = writeStored(target, certificate.pem(), Replace::Refused); written != Code::Ok)
        return written;
    return Stored{std::move(target), false};
}

}  // namespace platform::certs
