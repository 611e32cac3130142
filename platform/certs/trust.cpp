/*
 * Collects authorities, revocation lists and helper certificates, and verifies a certificate
 * against them with OpenSSL. The add methods fill the pools behind held_; check reads them and
 * builds a fresh store on each call, so whatever is added counts from the next check on. ofCarrier
 * loads authorities first, then lists, and hands back the first failure. Known certificates go in
 * as untrusted helpers: they can complete a chain but not anchor one.
 */
#include "platform/certs/trust.h"

#include "platform/certs/carrier.h"
#include "platform/certs/carrier_files.h"
#include "platform/certs/engine.h"
#include "platform/certs/openssl.h"
#include "platform/certs/stored_files.h"
#include "platform/os/file_system.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>

namespace platform::certs {
namespace {

/// A list past its next update still names what it revoked: a stale list is better than none.
int acceptStaleLists(int ok, X509_STORE_CTX* context)
{
    const int error = X509_STORE_CTX_get_error(context);
    // OpenSSL also calls this for steps that passed, with ok set to 1, which goes back unchanged.
    // Returning 1 for a stale list lets verification go on to look the certificate up in it, so a
    // revoked one still fails.
    if (!ok && (error == X509_V_ERR_CRL_HAS_EXPIRED || error == X509_V_ERR_CRL_NOT_YET_VALID))
        return 1;
    return ok;
}

// A certificate that is not yet valid counts as Expired too; an error without a case of its own,
// such as a missing issuer, is Untrusted.
Code codeOf(int error)
{
    switch (error) {
    case X509_V_OK:
        return Code::Ok;
    case X509_V_ERR_CERT_REVOKED:
        return Code::Revoked;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return Code::Expired;
    default:
        return Code::Untrusted;
    }
}

Code addCertificates(std::string_view folder, std::vector<Certificate>& pool)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    Outcome<std::vector<StoredCertificate>> stored = storedCertificates(folder);
    if (!stored)
        return stored.code();
    for (StoredCertificate& certificate : *stored)
        pool.push_back(std::move(certificate.certificate));
    return Code::Ok;
}

}  // namespace

// trust.h only declares Held, so the members that create or destroy it are defined here, where it
// is complete. A moved-from Trust has a null held_ and must be assigned to before it is used
// again.
Trust::Trust() : held_(std::make_unique<Held>()) {}
Trust::Trust(Trust&&) noexcept = default;
Trust& Trust::operator=(Trust&&) noexcept = default;
Trust::~Trust() = default;

std::string authorityFolder(std::string_view carrierPath)
{
    return joinedPath(std::string(carrierPath), isTokenPath(carrierPath) ? "ca00" : "ca");
}

std::string revocationFolder(std::string_view carrierPath)
{
    return joinedPath(std::string(carrierPath), "crl");
}

Outcome<Trust> Trust::ofCarrier(std::string_view carrierPath)
{
    Trust trust;
    if (const Code code = trust.addAuthorities(authorityFolder(carrierPath)); code != Code::Ok)
        return code;
    if (const Code code = trust.addRevocationLists(revocationFolder(carrierPath)); code != Code::Ok)
        return code;
    return trust;
}

Code Trust::addAuthorities(std::string_view folder)
{
    return addCertificates(folder, held_->authorities);
}

void Trust::addAuthority(const Certificate& authority)
{
    held_->authorities.push_back(authority);
}

Code Trust::addRevocationLists(std::string_view folder)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    const Outcome<std::string> real = mappedPath(folder);
    // A folder that maps to nothing adds no lists, but an absent token is reported, or its lists
    // would silently go unapplied.
    if (!real)
        return real.code() == Code::TokenAbsent ? Code::TokenAbsent : Code::Ok;
    const Outcome<std::vector<StoredEntry>> entries = storedEntries(*real);
    if (!entries)
        return entries.code();
    for (const StoredEntry& entry : *entries) {
        if (entry.isFolder)
            continue;
        const Outcome<std::string> bytes = readStored(joinedPath(*real, entry.name));
        if (!bytes)
            return bytes.code();
        // Whatever else the folder holds is no list and is passed over.
        (void)addRevocationList(*bytes);
    }
    return Code::Ok;
}

Code Trust::addRevocationList(std::string_view bytes)
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    BioPtr in = memoryIn(bytes);
    CrlPtr list(looksLikePem(bytes) ? PEM_read_bio_X509_CRL(in.get(), nullptr, nullptr, nullptr)
                                    : d2i_X509_CRL_bio(in.get(), nullptr));
    // A failed parse leaves entries in the thread's error queue, which later OpenSSL code could
    // take for its own.
    ERR_clear_error();
    if (!list)
        return Code::BadFormat;
    held_->lists.push_back(std::move(list));
    return Code::Ok;
}

Code Trust::addKnownCertificates(std::string_view folder)
{
    return addCertificates(folder, held_->known);
}

void Trust::addKnownCertificate(const Certificate& certificate)
{
    held_->known.push_back(certificate);
}

Code Trust::check(const Certificate& certificate, std::time_t at) const
{
    if (const Code engine = startEngine(); engine != Code::Ok)
        return engine;
    StorePtr store(X509_STORE_new());
    for (const Certificate& authority : held_->authorities)
        X509_STORE_add_cert(store.get(), raw(authority));

    // Revocation is checked where the issuer has a list: demanding one everywhere would refuse every certificate
    // of an authority that publishes none.
    bool listed = false;
    for (const CrlPtr& list : held_->lists) {
        X509_STORE_add_crl(store.get(), list.get());
        listed = listed || X509_NAME_cmp(X509_CRL_get_issuer(list.get()), X509_get_issuer_name(raw(certificate))) == 0;
    }

    // The stack borrows the certificates: pushing takes no reference, and sk_X509_free below
    // releases the stack alone.
    STACK_OF(X509)* helpers = sk_X509_new_null();
    for (const Certificate& known : held_->known)
        sk_X509_push(helpers, raw(known));

    StoreContextPtr context(X509_STORE_CTX_new());
    X509_STORE_CTX_init(context.get(), store.get(), raw(certificate), helpers);
    X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(context.get());
    // Lets a chain end at an authority that is not self-signed; without it an intermediate among
    // the authorities would need its root there too.
    unsigned long flags = X509_V_FLAG_PARTIAL_CHAIN;
    if (listed)
        flags |= X509_V_FLAG_CRL_CHECK;
    X509_VERIFY_PARAM_set_flags(parameters, flags);
    X509_VERIFY_PARAM_set_time(parameters, at ? at : std::time(nullptr));
    X509_STORE_CTX_set_verify_cb(context.get(), acceptStaleLists);

    const int verified = X509_verify_cert(context.get());
    // After an accepted stale list the context may still carry that error although verification
    // passed, so the result decides. A failure with no error set becomes Untrusted, not Ok.
    const int error = verified > 0 ? X509_V_OK : X509_STORE_CTX_get_error(context.get());
    sk_X509_free(helpers);
    ERR_clear_error();
    return verified > 0 ? Code::Ok : codeOf(error == X509_V_OK ? X509_V_ERR_UNSPECIFIED : error);
}

}  // namespace platform::certs
