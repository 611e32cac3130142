/*
 * Makes certificate requests as PEM text and reads them back from PEM or DER. Making goes from a
 * chosen key through requestDer to pemOf; a planned key change puts a CMS signature by the current
 * key around the same PKCS#10 bytes in between. Reading runs the other way: unwrap removes the PEM
 * and tells CMS from a plain request, verify yields the signed content, and parseRequest decides
 * whether the bytes are a request. The four public functions start the engine before anything
 * else, since GOST keys, signatures and hashes depend on it.
 */
#include "platform/certs/request.h"

#include "platform/certs/cms.h"
#include "platform/certs/engine.h"
#include "platform/certs/openssl.h"

#include <openssl/err.h>
#include <openssl/pem.h>

namespace platform::certs {
namespace {

constexpr char kPlannedLabel[] = "CMS";

// An empty name means the newest key, and an unknown one gives null. The result points into keys,
// so it must not outlive them.
const OpenedKey* keyNamed(const Keys& keys, std::string_view name)
{
    if (name.empty())
        return newestOpenedKey(keys);
    for (const OpenedKey& key : keys.opened().keys) {
        if (key.info.name == name)
            return &key;
    }
    return nullptr;
}

Outcome<std::string> requestDer(const OpenedKey& key, const Subject& subject)
{
    Outcome<NamePtr> name = makeName(subject);
    if (!name)
        return name.code();
    RequestPtr request(X509_REQ_new());
    // The version field counts from zero, so 0 means version 1. Signing comes last because the
    // signature covers the version, subject and key set before it; the chain stops at the first
    // step that fails.
    const bool made = request && X509_REQ_set_version(request.get(), 0) &&
                      X509_REQ_set_subject_name(request.get(), name->get()) &&
                      X509_REQ_set_pubkey(request.get(), key.key.get()) &&
                      X509_REQ_sign(request.get(), key.key.get(), hashFor(key.key.get())) > 0;
    unsigned char* encoded = nullptr;
    const int length = made ? i2d_X509_REQ(request.get(), &encoded) : 0;
    // Whichever step failed, its errors must not stay in OpenSSL's queue, where a later caller
    // could take them for its own.
    ERR_clear_error();
    if (length <= 0)
        return Code::CryptoFailed;
    std::string der(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(length));
    OPENSSL_free(encoded);
    return der;
}

std::string pemOf(const char* label, std::string_view der)
{
    BioPtr out = memoryOut();
    PEM_write_bio(out.get(), label, "", reinterpret_cast<const unsigned char*>(der.data()),
                  static_cast<long>(der.size()));
    return drain(out.get());
}

// What unwrap found, in DER. With cms set, the request still has to be taken out of the signed
// message.
struct Unwrapped {
    std::string der;  ///< PKCS#10 or CMS.
    bool cms = false;
};

std::optional<Unwrapped> unwrap(std::string_view bytes)
{
    if (!looksLikePem(bytes)) {
        // DER has no label, so the content decides. Whatever is not taken for a signed message
        // goes on as a plain request, and parseRequest refuses it if it is none.
        const bool cms = isSignedMessage(bytes);
        return Unwrapped{std::string(bytes), cms};
    }
    BioPtr in = memoryIn(bytes);
    char* label = nullptr;
    char* header = nullptr;
    unsigned char* data = nullptr;
    long length = 0;
    std::optional<Unwrapped> found;
    // Blocks with other labels, such as a certificate placed before the request, are passed over;
    // the first fitting block ends the search.
    while (!found && PEM_read_bio(in.get(), &label, &header, &data, &length)) {
        const std::string_view name(label);
        if (name == "CERTIFICATE REQUEST" || name == "NEW CERTIFICATE REQUEST" || name == "CMS" || name == "PKCS7")
            found = Unwrapped{std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)),
                              name == "CMS" || name == "PKCS7"};
        // PEM_read_bio allocates all three for each block, so they are freed in each round, the
        // fitting one included. The view called name points into label and must not be used after
        // this.
        OPENSSL_free(label);
        OPENSSL_free(header);
        OPENSSL_free(data);
    }
    // Running out of blocks also leaves an error in the queue, though it is an ordinary end of the
    // search.
    ERR_clear_error();
    return found;
}

RequestPtr parseRequest(std::string_view der)
{
    // d2i_X509_REQ moves the pointer it is given, hence a cursor of its own.
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
    RequestPtr request(d2i_X509_REQ(nullptr, &cursor, static_cast<long>(der.size())));
    ERR_clear_error();
    return request;
}

}  // namespace

Outcome<std::string> makeRequest(const Keys& keys, const Subject& subject, std::string_view keyName)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const OpenedKey* key = keyNamed(keys, keyName);
    if (!key)
        return Code::NoKey;
    const Outcome<std::string> der = requestDer(*key, subject);
    if (!der)
        return der.code();
    return pemOf("CERTIFICATE REQUEST", *der);
}

Outcome<std::string> makePlannedRequest(const Keys& keys, const Subject& subject, std::string_view newKeyName,
                                        const Certificate& current)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const OpenedKey* key = keyNamed(keys, newKeyName);
    // keyNamed would answer an empty name with the newest key, but a planned change has to say
    // which key it is for.
    if (!key || newKeyName.empty())
        return Code::NoKey;
    if (keys.keyOf(current) && keys.keyOf(current)->name == key->info.name)
        return Code::BadName;  // a planned change is for a key that is not certified yet
    const Outcome<std::string> der = requestDer(*key, subject);
    if (!der)
        return der.code();
    // The DER bytes are signed, not the PEM text, because the readers parse the signed content as
    // DER.
    const Outcome<std::string> signed_ = sign(*der, keys, current);
    if (!signed_)
        return signed_.code();
    return pemOf(kPlannedLabel, *signed_);
}

Outcome<std::string> requestBytes(std::string_view bytes)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const std::optional<Unwrapped> unwrapped = unwrap(bytes);
    if (!unwrapped)
        return Code::BadFormat;
    if (!unwrapped->cms)
        return parseRequest(unwrapped->der) ? Outcome<std::string>(unwrapped->der) : Code::BadFormat;
    const Verification inner = verify(unwrapped->der, Trust());
    // A signed message that holds something other than a PKCS#10 request is refused like any
    // unknown format.
    if (inner.code != Code::Ok || !parseRequest(inner.content))
        return Code::BadFormat;
    return inner.content;
}

Outcome<RequestRecord> readRequest(std::string_view bytes)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const std::optional<Unwrapped> unwrapped = unwrap(bytes);
    if (!unwrapped)
        return Code::BadFormat;

    RequestRecord record;
    std::string der = unwrapped->der;
    if (unwrapped->cms) {
        // The signer vouches for the new key with the certificate it carries; whether that certificate is
        // trusted is for the authority to judge.
        const Verification inner = verify(unwrapped->der, Trust());
        // The record has room for one voucher, so a message with no signer, with two, or without
        // the signer's certificate is refused.
        if (inner.code != Code::Ok || inner.signers.size() != 1 || !inner.signers.front().certificate)
            return Code::BadFormat;
        const SignerState state = inner.signers.front().state;
        if (state == SignerState::BadSignature)
            return Code::BadSignature;
        record.plannedChange = true;
        record.currentCertificate = inner.signers.front().certificate;
        // From here on der is the PKCS#10 request in both forms, so the fingerprint below is that
        // of the request and not of the CMS message around it.
        der = inner.content;
    }
    const RequestPtr request = parseRequest(der);
    if (!request)
        return Code::BadFormat;
    // The stored 0 is shown as "1".
    record.version = WinText::fromBytes(std::to_string(X509_REQ_get_version(request.get()) + 1));
    record.subject = nameRecord(X509_REQ_get_subject_name(request.get()));
    // The key is borrowed from the request and not freed here. If OpenSSL cannot decode it, the
    // text stays empty and the rest is still read.
    if (EVP_PKEY* key = X509_REQ_get0_pubkey(request.get()))
        record.publicKey = publicKeyText(key);
    const ASN1_BIT_STRING* signature = nullptr;
    const X509_ALGOR* algorithm = nullptr;
    X509_REQ_get0_signature(request.get(), &signature, &algorithm);
    if (signature)
        record.signature =
            hexLines(ASN1_STRING_get0_data(signature), static_cast<std::size_t>(ASN1_STRING_length(signature)));
    record.fingerprint = WinText::fromBytes(hashWithCryptoProParameters(der));
    ERR_clear_error();
    return record;
}

}  // namespace platform::certs
