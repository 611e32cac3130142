/*
 * Opens the client's messages and signs and encrypts the bank's own with certificates. An incoming
 * message is decrypted with the bank's key, unpacked if it was compressed, and verified; what
 * comes out is the content and the names of its signers. A message that fails on this way gives an
 * empty result, whereas a failure on the bank's side is thrown as parcel::Failure. Keys, trust and
 * recipients are loaded once, in the constructor, so later certificates must come through
 * addClient or replaceCertificate, which change both the disk and the members.
 */
#include "starter/practicebank/certificate_seal.h"

#include "comm/parcel/parcel.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"

#include <algorithm>

#include <zlib.h>

namespace practicebank {
namespace {

using namespace platform::certs;
using parcel::Failure;

template <class T>
T required(Outcome<T> outcome, const std::string& what)
{
    if (!outcome)
        throw Failure(what + " (code " + std::to_string(number(outcome.code())) + ")");
    return std::move(outcome).value();
}

/// The client compresses a large document before it encrypts it: "ILZPK" and a zlib stream.
std::optional<std::string> unpacked(std::string plain)
{
    constexpr std::string_view kMark = "ILZPK";
    if (!plain.starts_with(kMark))
        return plain;
    // The unpacked size is not known beforehand, so the buffer grows until the text fits: 1,000
    // bytes are tried with room for 8,000, 32,000, 128,000 and at last 512,000. A larger result
    // ends as nullopt, as a damaged stream does.
    for (std::size_t room = plain.size() * 8; room < plain.size() * 2048; room *= 4) {
        std::string inflated(room, '\0');
        uLongf size = room;
        const int result =
            uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                       reinterpret_cast<const Bytef*>(plain.data() + kMark.size()), plain.size() - kMark.size());
        if (result == Z_OK)
            return inflated.substr(0, size);
        if (result != Z_BUF_ERROR)
            break;
    }
    return std::nullopt;
}

}  // namespace

CertificateSeal::CertificateSeal(const Settings& settings)
    : settings_(settings), keys_(required(Keys::load(settings.secretKeys, {}), "cannot read the bank's key")),
      certificate_(
          required(Certificate::readFile(settings.secretKeys + "cert.pem"), "cannot read the bank's certificate")),
      trust_(required(Trust::ofCarrier(settings.secretKeys), "cannot read the bank's authority"))
{
    // Must come before the loop, because clients_.add() is given trust_ to judge the certificates
    // by.
    if (trust_.addKnownCertificates(settings.publicKeys) != Code::Ok)
        throw Failure("cannot read the client's certificates");
    for (const std::string& file : certificateFiles(settings.publicKeys)) {
        if (clients_.add(required(Certificate::readFile(file), "cannot read " + file), trust_) != Code::Ok)
            throw Failure("the client's certificate " + file + " is not good");
    }
}

std::optional<Opened> CertificateSeal::open(std::string_view message)
{
    const auto plain = decrypt(message, keys_);
    const auto signedData = plain ? unpacked(*plain) : std::nullopt;
    if (!signedData)
        return std::nullopt;
    const Verification verification = verify(*signedData, trust_);
    if (verification.code != Code::Ok)
        return std::nullopt;

    // The client's certificates name the signers as the settings do.
    Opened opened{withoutSendNumber(verification.content)};
    // The settings hold names in cp866 and the certificates in windows-1251, hence DOS2WIN. A
    // valid signer whom the settings do not name is left out, so the list may be empty although
    // the message opened: a caller that needs certain signatures has to look for them.
    std::ranges::copy_if(settings_.signers, std::back_inserter(opened.signers), [&](const std::string& name) {
        return std::ranges::any_of(verification.signers, [&](const SignerCheck& signer) {
            return signer.state == SignerState::Valid &&
                   signer.certificate->record().subject.commonName == DOS2WIN(name);
        });
    });
    return opened;
}

std::string CertificateSeal::sign(std::string_view bytes)
{
    // The name is qualified because a plain sign() would find this method instead of the library's
    // function.
    return required(platform::certs::sign(bytes, keys_, certificate_), "cannot sign with the bank's key");
}

std::string CertificateSeal::encrypt(std::string_view bytes)
{
    return required(clients_.encrypt(bytes), "cannot encrypt for the client's certificates");
}

void CertificateSeal::addClient(const Certificate& client)
{
    // Stored on the disk first, so that a seal built later from the same folder finds it; then
    // trusted, so that clients_.add() can check it.
    required(storeCertificate(settings_.publicKeys, client), "cannot keep the client's certificate");
    trust_.addKnownCertificate(client);
    if (clients_.add(client, trust_) != Code::Ok)
        throw Failure("the client's new certificate is not good");
}

void CertificateSeal::replaceCertificate(const Certificate& renewed)
{
    if (!keys_.keyOf(renewed))
        throw Failure("the bank's new certificate is not for its key");
    // Written before the member changes: when the write fails, this seal goes on signing with the
    // old certificate.
    if (!platform::writeFile(settings_.secretKeys + "cert.pem", renewed.pem()))
        throw Failure("cannot write the bank's new certificate");
    certificate_ = renewed;
}

// The client signs the part that the entry "accept" carries.
std::string CertificateSeal::acceptanceRequest(std::string_view typeName, std::string_view document)
{
    core::MemoryDevice framed(std::string(typeName) + "\r\n" + std::string(document) + "\r\n");
    // To the end, so that the encoded entry follows the readable copy of the document instead of
    // starting at its beginning.
    framed.seek(0, core::Whence::End);
    if (!core::uu_encodeBytes(framed, document, "accept"))
        throw Failure("cannot frame the document to accept");
    return framed.bytes();
}

}  // namespace practicebank
