#include "platform/certs/authority.h"

#include "platform/certs/cms.h"
#include "platform/certs/engine.h"
#include "platform/certs/openssl.h"
#include "platform/os/random.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace platform::certs {
namespace {

constexpr std::time_t kYear = 365 * 24 * 60 * 60;
constexpr std::time_t kListLife = 30 * 24 * 60 * 60;

bool setSerial(X509* x509, const std::string& hex)
{
    BIGNUM* number = nullptr;
    if (hex.empty()) {
        // Positive, and long enough that two issues never meet.
        const std::string random = randomBytes(16);
        number =
            BN_bin2bn(reinterpret_cast<const unsigned char*>(random.data()), static_cast<int>(random.size()), nullptr);
        BN_set_bit(number, 126);
        BN_clear_bit(number, 127);
    } else if (!BN_hex2bn(&number, hex.c_str())) {
        return false;
    }
    ASN1_INTEGER* serial = BN_to_ASN1_INTEGER(number, nullptr);
    BN_free(number);
    const bool set = serial && X509_set_serialNumber(x509, serial);
    ASN1_INTEGER_free(serial);
    return set;
}

bool addExtension(X509* x509, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, x509, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    const bool added = extension && X509_add_ext(x509, extension, -1);
    X509_EXTENSION_free(extension);
    return added;
}

Outcome<Certificate> build(X509_NAME* subject, EVP_PKEY* publicKey, X509* issuer, X509_NAME* issuerName,
                           EVP_PKEY* signingKey, const Issue& issue)
{
    const std::time_t from = issue.notBefore ? issue.notBefore : std::time(nullptr);
    const std::time_t to = issue.notAfter ? issue.notAfter : from + kYear;
    X509Ptr x509(X509_new());
    bool made = x509 && X509_set_version(x509.get(), 2) && setSerial(x509.get(), issue.serialNumber) &&
                X509_set_subject_name(x509.get(), subject) && X509_set_issuer_name(x509.get(), issuerName) &&
                X509_set_pubkey(x509.get(), publicKey) && ASN1_TIME_set(X509_getm_notBefore(x509.get()), from) &&
                ASN1_TIME_set(X509_getm_notAfter(x509.get()), to);
    X509* signer = issuer ? issuer : x509.get();
    made = made &&
           addExtension(x509.get(), signer, NID_basic_constraints, issue.authority ? "critical,CA:TRUE" : "CA:FALSE") &&
           addExtension(x509.get(), signer, NID_subject_key_identifier, "hash") &&
           X509_sign(x509.get(), signingKey, hashFor(signingKey)) > 0;
    ERR_clear_error();
    if (!made)
        return Code::CryptoFailed;
    return adopt(std::move(x509));
}

}  // namespace

Outcome<Certificate> issueRoot(const Keys& keys, const Subject& subject, const Issue& issue)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const OpenedKey* key = newestOpenedKey(keys);
    if (!key)
        return Code::NoKey;
    Outcome<NamePtr> name = makeName(subject);
    if (!name)
        return name.code();
    Issue root = issue;
    root.authority = true;
    return build(name->get(), key->key.get(), nullptr, name->get(), key->key.get(), root);
}

Outcome<Certificate> issueCertificate(std::string_view request, const Keys& authorityKeys, const Certificate& authority,
                                      const Issue& issue)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const OpenedKey* key = openedKeyOf(authorityKeys, authority);
    if (!key)
        return Code::NoKey;

    const Outcome<RequestRecord> record = readRequest(request);
    if (!record)
        return record.code();
    if (record->currentCertificate) {
        // A planned change is vouched for by a certificate of ours that is still good.
        Trust ours;
        ours.addAuthority(authority);
        if (const Code code = ours.check(*record->currentCertificate); code != Code::Ok)
            return code;
    }
    const Outcome<std::string> der = requestBytes(request);
    if (!der)
        return der.code();
    const auto* cursor = reinterpret_cast<const unsigned char*>(der->data());
    RequestPtr parsed(d2i_X509_REQ(nullptr, &cursor, static_cast<long>(der->size())));
    EVP_PKEY* publicKey = parsed ? X509_REQ_get0_pubkey(parsed.get()) : nullptr;
    // The request's own signature proves that whoever asks holds the key.
    if (!publicKey || X509_REQ_verify(parsed.get(), publicKey) <= 0) {
        ERR_clear_error();
        return Code::BadSignature;
    }
    return build(X509_REQ_get_subject_name(parsed.get()), publicKey, raw(authority),
                 X509_get_subject_name(raw(authority)), key->key.get(), issue);
}

Outcome<std::string> revocationList(const Keys& authorityKeys, const Certificate& authority,
                                    const std::vector<Certificate>& revoked, std::time_t at)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const OpenedKey* key = openedKeyOf(authorityKeys, authority);
    if (!key)
        return Code::NoKey;
    const std::time_t now = at ? at : std::time(nullptr);
    CrlPtr list(X509_CRL_new());
    ASN1_TIME* thisUpdate = ASN1_TIME_set(nullptr, now);
    ASN1_TIME* nextUpdate = ASN1_TIME_set(nullptr, now + kListLife);
    bool made = list && X509_CRL_set_version(list.get(), 1) &&
                X509_CRL_set_issuer_name(list.get(), X509_get_subject_name(raw(authority))) &&
                X509_CRL_set1_lastUpdate(list.get(), thisUpdate) && X509_CRL_set1_nextUpdate(list.get(), nextUpdate);
    for (const Certificate& certificate : revoked) {
        X509_REVOKED* entry = X509_REVOKED_new();
        made = made && entry && X509_REVOKED_set_serialNumber(entry, X509_get_serialNumber(raw(certificate))) &&
               X509_REVOKED_set_revocationDate(entry, thisUpdate) && X509_CRL_add0_revoked(list.get(), entry);
        if (!made)
            X509_REVOKED_free(entry);
    }
    made = made && X509_CRL_sort(list.get()) && X509_CRL_sign(list.get(), key->key.get(), hashFor(key->key.get())) > 0;
    ASN1_TIME_free(thisUpdate);
    ASN1_TIME_free(nextUpdate);
    BioPtr out = memoryOut();
    made = made && PEM_write_bio_X509_CRL(out.get(), list.get());
    ERR_clear_error();
    if (!made)
        return Code::CryptoFailed;
    return drain(out.get());
}

}  // namespace platform::certs
