/*
 * Turns OpenSSL's objects into the records, text and byte strings that the certificate layer works
 * with, and back. Names go both ways through one field table: nameRecord and makeName walk it,
 * while nameLine follows the entries the name itself holds. Values cross the border as UTF-8 and
 * are kept in cp1251. Of the two places that look up GOST digests, hashWithCryptoProParameters
 * starts the engine itself, and hashFor leaves that to its caller.
 */
#include "platform/certs/openssl.h"

#include "platform/certs/engine.h"
#include "platform/os/byte_order.h"

#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/objects.h>

#include <array>
#include <cstdio>

namespace platform::certs {
namespace {

// Ties an OpenSSL field number to a record member, so that reading and writing a name cannot
// disagree on the fields.
struct Field {
    int nid;
    WinText NameRecord::*member;
};

// The order of requests and printed forms.
constexpr std::array<Field, 8> kFields{{
    {NID_countryName, &NameRecord::country},
    {NID_stateOrProvinceName, &NameRecord::stateOrProvince},
    {NID_localityName, &NameRecord::locality},
    {NID_organizationName, &NameRecord::organization},
    {NID_organizationalUnitName, &NameRecord::organizationalUnit},
    {NID_title, &NameRecord::title},
    {NID_commonName, &NameRecord::commonName},
    {NID_pkcs9_emailAddress, &NameRecord::email},
}};

WinText entryText(const X509_NAME_ENTRY* entry)
{
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
    if (length < 0)
        return {};
    // OpenSSL escapes what is not ASCII; the records want the letters themselves.
    WinText text = winFromUtf8({reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(length)});
    // ASN1_STRING_to_UTF8 allocated this buffer; on a negative length there is none, so the early
    // return leaks nothing.
    OPENSSL_free(utf8);
    return text;
}

}  // namespace

BioPtr memoryIn(std::string_view bytes)
{
    return BioPtr(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

BioPtr memoryOut()
{
    return BioPtr(BIO_new(BIO_s_mem()));
}

std::string drain(BIO* bio)
{
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the bytes are copied out before the caller
    // frees the BIO.
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

Certificate adopt(X509Ptr x509)
{
    auto held = std::make_unique<Certificate::Held>();
    held->x509 = std::move(x509);
    return Certificate(std::move(held));
}

X509* raw(const Certificate& certificate)
{
    // A borrowed pointer: the certificate keeps ownership, and the caller must neither free it nor
    // use it after the certificate's held state is gone.
    return certificate.held().x509.get();
}

NameRecord nameRecord(const X509_NAME* name)
{
    NameRecord record;
    for (const Field& field : kFields) {
        // Searching from -1 starts at the first entry. Of a repeated field only the first value is
        // taken, though nameLine prints both; an absent field stays empty.
        const int index = X509_NAME_get_index_by_NID(name, field.nid, -1);
        if (index >= 0)
            record.*field.member = entryText(X509_NAME_get_entry(name, index));
    }
    return record;
}

WinText nameLine(const X509_NAME* name)
{
    WinText line;
    for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
        const int nid = OBJ_obj2nid(X509_NAME_ENTRY_get_object(entry));
        // A type OpenSSL does not know has no short name and is printed as "/?=value".
        const char* shortName = nid != NID_undef ? OBJ_nid2sn(nid) : "?";
        line += WinText::fromBytes(std::string("/") + shortName + "=");
        line += entryText(entry);
    }
    return line;
}

Outcome<NamePtr> makeName(const NameRecord& subject)
{
    NamePtr name(X509_NAME_new());
    for (const Field& field : kFields) {
        const std::string utf8 = toUtf8(subject.*field.member);
        if (utf8.find_first_not_of(" \t") == std::string::npos)
            continue;  // certificates hold no empty fields
        // OpenSSL checks the field's length here: a country must have two letters, so "RUS" fails
        // and the whole subject is refused. The -1 and 0 append each field as a separate part of
        // the name, which keeps the table's order.
        if (!X509_NAME_add_entry_by_NID(name.get(), field.nid, MBSTRING_UTF8,
                                        reinterpret_cast<const unsigned char*>(utf8.data()),
                                        static_cast<int>(utf8.size()), -1, 0)) {
            ERR_clear_error();
            return Code::BadSubject;
        }
    }
    return name;
}

WinText hexLines(const unsigned char* bytes, std::size_t size)
{
    constexpr std::size_t kBytesPerLine = 16;
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text +=
            platform::hexText(std::string_view(reinterpret_cast<const char*>(bytes + i), 1), platform::HexCase::Upper);
        // For 18 bytes, line breaks follow bytes 16 and 18 and spaces the others, so text that is
        // not empty ends in a line break.
        text += (i + 1) % kBytesPerLine == 0 || i + 1 == size ? '\n' : ' ';
    }
    return WinText::fromBytes(text);
}

WinText publicKeyText(EVP_PKEY* key)
{
    unsigned char* encoded = nullptr;
    // Given a null pointer, i2d_PUBKEY allocates the buffer itself, which is then freed below.
    const int length = i2d_PUBKEY(key, &encoded);
    if (length <= 0)
        return {};
    const int nid = EVP_PKEY_get_base_id(key);
    WinText text = WinText::fromBytes(std::string(OBJ_nid2ln(nid) ? OBJ_nid2ln(nid) : "?") + "\n");
    text += hexLines(encoded, static_cast<std::size_t>(length));
    OPENSSL_free(encoded);
    return text;
}

std::string hashWithCryptoProParameters(std::string_view bytes)
{
    if (startEngine() != Code::Ok)
        return {};
    // The digest comes from the engine, so this lookup depends on the start above. Failure gives
    // an empty string, which no real digest does.
    const EVP_MD* md = EVP_get_digestbynid(NID_id_GostR3411_94);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!md || !EVP_Digest(bytes.data(), bytes.size(), digest, &size, md, nullptr)) {
        ERR_clear_error();
        return {};
    }
    return platform::hexText(std::string_view(reinterpret_cast<const char*>(digest), size), platform::HexCase::Upper);
}

const EVP_MD* hashFor(EVP_PKEY* key)
{
    // The hash length follows the key length: Streebog-256 for 256-bit keys of 2012, Streebog-512
    // for 512-bit ones.
    switch (EVP_PKEY_get_base_id(key)) {
    case NID_id_GostR3410_2001:
        return EVP_get_digestbynid(NID_id_GostR3411_94);
    case NID_id_GostR3410_2012_256:
        return EVP_get_digestbynid(NID_id_GostR3411_2012_256);
    case NID_id_GostR3410_2012_512:
        return EVP_get_digestbynid(NID_id_GostR3411_2012_512);
    default:
        return EVP_sha256();
    }
}

std::time_t timeOf(const ASN1_TIME* time)
{
    struct tm parts {};
    // The null check matters: ASN1_TIME_to_tm would take a null time for the current moment.
    if (!time || !ASN1_TIME_to_tm(time, &parts))
        return 0;
    // The parts are in UTC; mktime would shift them by the local time zone.
    return timegm(&parts);
}

bool looksLikePem(std::string_view bytes)
{
    return bytes.find("-----BEGIN ") != std::string_view::npos;
}

}  // namespace platform::certs
