#pragma once

// Owning handles of OpenSSL objects and the held state behind the layer's classes. Only the layer includes this.

#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/certs/certificate.h"
#include "platform/certs/keys.h"
#include "platform/certs/trust.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::certs {

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* object) const { Free(object); }
};

using BioPtr = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, Freer<CMS_ContentInfo, CMS_ContentInfo_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using KeyContextPtr = std::unique_ptr<EVP_PKEY_CTX, Freer<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using X509Ptr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using CrlPtr = std::unique_ptr<X509_CRL, Freer<X509_CRL, X509_CRL_free>>;
using RequestPtr = std::unique_ptr<X509_REQ, Freer<X509_REQ, X509_REQ_free>>;
using NamePtr = std::unique_ptr<X509_NAME, Freer<X509_NAME, X509_NAME_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Freer<X509_STORE, X509_STORE_free>>;
using StoreContextPtr = std::unique_ptr<X509_STORE_CTX, Freer<X509_STORE_CTX, X509_STORE_CTX_free>>;

struct Certificate::Held {
    X509Ptr x509;
};

struct OpenedKey {
    KeyInfo info;
    KeyPtr key;
};

struct Keys::Opened {
    std::vector<OpenedKey> keys;
};

struct Trust::Held {
    std::vector<Certificate> authorities;
    std::vector<CrlPtr> lists;
    std::vector<Certificate> known;
};

/// The opened key whose public half the certificate holds, and the newest one.
[[nodiscard]] const OpenedKey* openedKeyOf(const Keys& keys, const Certificate& certificate);
[[nodiscard]] const OpenedKey* newestOpenedKey(const Keys& keys);

/// A read-only memory source; the bytes must outlive it.
[[nodiscard]] BioPtr memoryIn(std::string_view bytes);
[[nodiscard]] BioPtr memoryOut();
[[nodiscard]] std::string drain(BIO* bio);

[[nodiscard]] Certificate adopt(X509Ptr x509);
[[nodiscard]] X509* raw(const Certificate& certificate);

/// The name's fields in cp1251 ...
[[nodiscard]] NameRecord nameRecord(const X509_NAME* name);
/// ... and "/C=RU/CN=...".
[[nodiscard]] WinText nameLine(const X509_NAME* name);
/// The non-blank fields of a subject; BadSubject when one cannot be held.
[[nodiscard]] Outcome<NamePtr> makeName(const NameRecord& subject);

[[nodiscard]] WinText publicKeyText(EVP_PKEY* key);
[[nodiscard]] WinText hexLines(const unsigned char* bytes, std::size_t size);
/// GOST R 34.11-94 with the CryptoPro parameter set, as certificate fingerprints are taken, in upper-case
/// hexadecimal. The token library's files take the test set instead (platform::gost::hashWithTestParameters).
[[nodiscard]] std::string hashWithCryptoProParameters(std::string_view bytes);

/// The hash that goes with a key: GOST R 34.11-94 or Streebog for GOST keys, SHA-256 for the others.
[[nodiscard]] const EVP_MD* hashFor(EVP_PKEY* key);

[[nodiscard]] std::time_t timeOf(const ASN1_TIME* time);

/// Either form: PEM when the bytes hold a "-----BEGIN " line, else DER.
[[nodiscard]] bool looksLikePem(std::string_view bytes);

}  // namespace platform::certs
