/*
 * Signs, verifies, encrypts and decrypts CMS messages in DER through OpenSSL. Each of these
 * operations starts the engine before it touches a key or a message, and reads messages through
 * readCms(), whose null result means that the bytes are no CMS. verify() first draws the whole
 * content through the digest chain, then judges the signers one by one, and signedBy() and
 * allValid() only interpret its result. Recipients collects certificates that passed the trust
 * check, and encrypt() then builds one message for all of them.
 */
#include "platform/certs/cms.h"

#include "platform/certs/engine.h"
#include "platform/certs/openssl.h"

#include <openssl/err.h>

#include <utility>

namespace platform::certs {
namespace {

// The size of one read in verify(), not a limit on the content: 150,000 bytes simply take at least
// three reads.
constexpr int kChunk = 64 * 1024;

// Null for bytes that do not parse. Callers use that as an answer, for instance to tell plain
// input from signed, so the parser's complaints are cleared here.
CmsPtr readCms(std::string_view bytes)
{
    BioPtr in = memoryIn(bytes);
    CmsPtr cms(d2i_CMS_bio(in.get(), nullptr));
    ERR_clear_error();
    return cms;
}

bool isOfType(std::string_view bytes, int nid)
{
    const CmsPtr cms = readCms(bytes);
    return cms && OBJ_obj2nid(CMS_get0_type(cms.get())) == nid;
}

Outcome<std::string> encoded(CMS_ContentInfo* cms)
{
    BioPtr out = memoryOut();
    if (!i2d_CMS_bio(out.get(), cms)) {
        ERR_clear_error();
        return Code::CryptoFailed;
    }
    return drain(out.get());
}

/// How the trust's answers on a signer's certificate and the signer's states name one another; any other answer
/// leaves the signer untrusted.
constexpr std::pair<Code, SignerState> kTrustStates[] = {
    {Code::Ok, SignerState::Valid},
    {Code::Revoked, SignerState::Revoked},
    {Code::Expired, SignerState::Expired},
};

// Codes outside the table, whatever their cause, become Untrusted, so an unexpected answer can
// never make a signer Valid.
SignerState stateOf(Code code)
{
    for (const auto& [answer, state] : kTrustStates) {
        if (answer == code)
            return state;
    }
    return SignerState::Untrusted;
}

/// Why a signer does not hold, in the layer's numbers.
Code codeOf(SignerState state)
{
    if (state == SignerState::BadSignature)
        return Code::BadSignature;
    for (const auto& [answer, known] : kTrustStates) {
        if (known == state)
            return answer;
    }
    return Code::Untrusted;
}

/// The signer's certificate: one that the trust knows, else one from the message.
std::optional<Certificate> signerCertificate(CMS_SignerInfo* signer, STACK_OF(X509) * carried, const Trust& trust)
{
    // CMS_SignerInfo_cert_cmp returns 0 when the certificate fits the identifier in the signer
    // info, which is an issuer with serial number or a key identifier. That identifier is no proof
    // of identity, which is why the order of the pools matters.
    for (const auto* pool : {&trust.held().known, &trust.held().authorities}) {
        for (const Certificate& candidate : *pool) {
            if (CMS_SignerInfo_cert_cmp(signer, raw(candidate)) == 0)
                return candidate;
        }
    }
    for (int i = 0; i < sk_X509_num(carried); ++i) {
        X509* candidate = sk_X509_value(carried, i);
        if (CMS_SignerInfo_cert_cmp(signer, candidate) == 0) {
            // The stack belongs to verify(), which frees it with its certificates at the end. The
            // extra reference keeps this one alive in the result.
            X509_up_ref(candidate);
            return adopt(X509Ptr(candidate));
        }
    }
    return std::nullopt;
}

// Adds a signer whose hash algorithm the message has not used yet, so there is no digest to reuse:
// it hashes the embedded content and sets the attributes itself. False when the message carries no
// content, since there is nothing to hash.
bool addSignerOfOwnHash(CMS_ContentInfo* cms, X509* certificate, EVP_PKEY* key, unsigned int flags)
{
    // Drops the errors of the attempt with CMS_REUSE_DIGEST that failed just before this call.
    ERR_clear_error();
    ASN1_OCTET_STRING** content = CMS_get0_content(cms);
    if (!content || !*content)
        return false;
    const EVP_MD* md = hashFor(key);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(ASN1_STRING_get0_data(*content), static_cast<std::size_t>(ASN1_STRING_length(*content)), digest,
                    &size, md, nullptr))
        return false;
    // The signature covers the signed attributes, so the content type and the digest must both be
    // in place before CMS_SignerInfo_sign runs. An attribute added after it would break the
    // signature.
    CMS_SignerInfo* added = CMS_add1_signer(cms, certificate, key, md, flags | CMS_PARTIAL);
    return added &&
           CMS_signed_add1_attr_by_NID(added, NID_pkcs9_contentType, V_ASN1_OBJECT,
                                       const_cast<ASN1_OBJECT*>(CMS_get0_eContentType(cms)), -1) &&
           CMS_signed_add1_attr_by_NID(added, NID_pkcs9_messageDigest, V_ASN1_OCTET_STRING, digest,
                                       static_cast<int>(size)) &&
           CMS_SignerInfo_sign(added) > 0;
}

}  // namespace

bool isSignedMessage(std::string_view bytes)
{
    return isOfType(bytes, NID_pkcs7_signed);
}

bool isEnvelopedMessage(std::string_view bytes)
{
    return isOfType(bytes, NID_pkcs7_enveloped);
}

Outcome<std::string> sign(std::string_view input, const Keys& keys, const Certificate& signer,
                          const SignOptions& options)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    // The key is looked up before the input is examined, so a missing key gives NoKey even for a
    // message that this certificate has signed already.
    const OpenedKey* key = openedKeyOf(keys, signer);
    if (!key)
        return Code::NoKey;
    // CMS_BINARY keeps the content byte for byte; without it OpenSSL would convert line endings as
    // for MIME text.
    const unsigned int flags = CMS_BINARY | (options.includeCertificate ? 0 : CMS_NOCERTS);

    if (CmsPtr signed_ = readCms(input); signed_ && OBJ_obj2nid(CMS_get0_type(signed_.get())) == NID_pkcs7_signed) {
        STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(signed_.get());
        for (int i = 0; i < sk_CMS_SignerInfo_num(signers); ++i) {
            if (CMS_SignerInfo_cert_cmp(sk_CMS_SignerInfo_value(signers, i), raw(signer)) == 0)
                return std::string(input);
        }
        // Another signer over the digest that the first ones signed, so the content stays as it is; a signer
        // whose hash no earlier one used digests the content itself.
        const bool added = CMS_add1_signer(signed_.get(), raw(signer), key->key.get(), hashFor(key->key.get()),
                                           flags | CMS_REUSE_DIGEST) ||
                           addSignerOfOwnHash(signed_.get(), raw(signer), key->key.get(), flags);
        ERR_clear_error();
        if (!added)
            return Code::CryptoFailed;
        return encoded(signed_.get());
    }

    BioPtr in = memoryIn(input);
    // CMS_PARTIAL leaves the structure open, so that the signer can be added with the hash that
    // suits its key. CMS_final then copies the input in, digests it and signs; before that call
    // the message holds no signature.
    CmsPtr cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, flags | CMS_PARTIAL));
    if (!cms || !CMS_add1_signer(cms.get(), raw(signer), key->key.get(), hashFor(key->key.get()), flags) ||
        !CMS_final(cms.get(), in.get(), nullptr, flags)) {
        ERR_clear_error();
        return Code::CryptoFailed;
    }
    return encoded(cms.get());
}

bool Verification::allValid() const
{
    // Without this test the loop would pass over an empty list and call a message without signers,
    // or plain input, valid.
    if (signers.empty())
        return false;
    for (const SignerCheck& signer : signers) {
        if (signer.state != SignerState::Valid)
            return false;
    }
    return true;
}

// The order is fixed: content first, then for each signer the certificate, the signature and last
// the trust. A failing signer is recorded and the loop goes on, so result.signers keeps one entry
// for each signer of the message.
Verification verify(std::string_view input, const Trust& trust, std::time_t at)
{
    Verification result;
    if (const Code engine = startEngine(); engine != Code::Ok) {
        result.code = engine;
        return result;
    }
    const CmsPtr cms = readCms(input);
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) {
        result.code = Code::NotSigned;
        // Plain input is handed back as content, so a caller can go on with the text whether or
        // not it was signed, and must look at the code to know which.
        result.content = std::string(input);
        return result;
    }

    // Reading the content through the message's own chain computes every digest that the signers need.
    BioPtr chain(CMS_dataInit(cms.get(), nullptr));
    if (!chain) {
        ERR_clear_error();
        result.code = Code::BadFormat;
        return result;
    }
    // The chain must be read to its end before any signer is checked, because
    // CMS_SignerInfo_verify_content takes the finished digest from it. For the same reason it has
    // to outlive the loop below.
    char buffer[kChunk];
    for (int read; (read = BIO_read(chain.get(), buffer, sizeof buffer)) > 0;)
        result.content.append(buffer, static_cast<std::size_t>(read));

    // Null when the message carries no certificates; the stack calls accept that, counting no
    // elements and freeing nothing.
    STACK_OF(X509)* carried = CMS_get1_certs(cms.get());
    STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms.get());
    for (int i = 0; i < sk_CMS_SignerInfo_num(signers); ++i) {
        CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(signers, i);
        SignerCheck check;
        check.certificate = signerCertificate(signer, carried, trust);
        if (!check.certificate) {
            // The check keeps its initial state, UnknownSigner: with no certificate there is no
            // key to test the signature with.
            result.signers.push_back(std::move(check));
            continue;
        }
        // CMS_SignerInfo_verify takes the public key from the certificate set here and fails
        // without one.
        CMS_SignerInfo_set1_signer_cert(signer, raw(*check.certificate));
        // The signed attributes and the content each need their own check: the first alone lets altered
        // content through.
        const bool holds = CMS_SignerInfo_verify(signer) > 0 && CMS_SignerInfo_verify_content(signer, chain.get()) > 0;
        // The trust is asked only about a signature that holds, so a signer with altered content
        // and an expired certificate is reported as BadSignature, not Expired.
        check.state = holds ? stateOf(trust.check(*check.certificate, at)) : SignerState::BadSignature;
        result.signers.push_back(std::move(check));
    }
    sk_X509_pop_free(carried, X509_free);
    ERR_clear_error();
    return result;
}

// A valid signer wins wherever it stands: Expired then Valid for the expected certificate gives
// Ok. Without a valid one the first reason stays: Expired then Revoked gives Expired.
Code signedBy(const Verification& verification, const Certificate& expected)
{
    Code found = Code::NotSigned;
    for (const SignerCheck& signer : verification.signers) {
        // Compares the whole certificate, so one that merely repeats the expected issuer and
        // serial number is passed over.
        if (!signer.certificate || !(*signer.certificate == expected))
            continue;
        if (signer.state == SignerState::Valid)
            return Code::Ok;
        if (found == Code::NotSigned)
            found = codeOf(signer.state);
    }
    return found;
}

Recipients::Recipients() = default;

// A refused certificate leaves the list as it was, and the recipients added earlier remain. The
// same certificate added twice is kept twice.
Code Recipients::add(const Certificate& recipient, const Trust& trust, std::time_t at)
{
    if (const Code code = trust.check(recipient, at); code != Code::Ok)
        return code;
    certificates_.push_back(recipient);
    return Code::Ok;
}

Outcome<std::string> Recipients::encrypt(std::string_view content) const
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    // An empty list is refused here, since a message without recipients could be opened by nobody.
    if (certificates_.empty())
        return Code::NoKey;
    // The content is encrypted once, under one cipher for all recipients, so a single key that is
    // not RSA decides for everyone: two RSA recipients and one GOST recipient all get gost89.
    bool gost = false;
    for (const Certificate& recipient : certificates_) {
        EVP_PKEY* key = X509_get0_pubkey(raw(recipient));
        gost = gost || (key && EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA);
    }
    const EVP_CIPHER* cipher = gost ? EVP_get_cipherbyname("gost89") : EVP_aes_256_cbc();
    // The engine supplies gost89, so a lookup that finds nothing means that the algorithm was not
    // registered.
    if (!cipher)
        return Code::EngineMissing;

    // GOST recipients need their key parameters set before the message is finished, so it is built in parts.
    constexpr unsigned int kFlags = CMS_BINARY | CMS_PARTIAL;
    CmsPtr cms(CMS_encrypt(nullptr, nullptr, cipher, kFlags));
    bool built = cms != nullptr;
    for (const Certificate& recipient : certificates_)
        built = built && CMS_add1_recipient_cert(cms.get(), raw(recipient), CMS_KEY_PARAM) != nullptr;
    BioPtr in = memoryIn(content);
    if (!built || !CMS_final(cms.get(), in.get(), nullptr, CMS_BINARY)) {
        ERR_clear_error();
        return Code::CryptoFailed;
    }
    return encoded(cms.get());
}

// Keys are tried in the carrier's order until one opens the message: with three keys of which the
// second fits, the third is never used. Not finding any is NoKey, while input of another type is
// refused before the first try.
Outcome<std::string> decrypt(std::string_view input, const Keys& keys)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    // This has already parsed the same bytes as enveloped data, which is why the loop uses the
    // result of readCms() without a null test.
    if (!isEnvelopedMessage(input))
        return Code::BadFormat;
    for (const OpenedKey& key : keys.opened().keys) {
        // Each try gets a fresh message: a failed one leaves its key behind in the recipient infos.
        const CmsPtr cms = readCms(input);
        // Made anew for each key, so that output written by a failed try cannot end up in front of
        // the real content.
        BioPtr out = memoryOut();
        // Without the debug flag a wrong key "succeeds" with a random one, and the next key is never tried.
        if (CMS_decrypt(cms.get(), key.key.get(), nullptr, nullptr, out.get(), CMS_BINARY | CMS_DEBUG_DECRYPT) > 0)
            return drain(out.get());
        ERR_clear_error();
    }
    return Code::NoKey;
}

}  // namespace platform::certs
