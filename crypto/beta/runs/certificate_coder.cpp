/*
 * Signs, encrypts, decrypts and verifies files with one signature's key and certificates. A coder
 * comes from one of two factories: forSigning opens the key and its own certificate and leaves the
 * trust to the first encrypt, while forDecoding opens the trust at once. Outgoing files pass
 * through sign and encrypt, incoming ones through decode, which also judges whether the bank
 * signed. The authority, revocation lists, bank certificate and recipients are kept in the object
 * for later files. Failures of signing and encrypting are shown immediately; a decoding failure is
 * stored until tellFailure shows it.
 */
#include "crypto/beta/runs/certificate_coder.h"

#include "crypto/beta/library_error.h"
#include "platform/os/file_system.h"

namespace sealbeta {

namespace certs = platform::certs;
using certs::Code;
using providers::Verdict;

namespace {

constexpr std::string_view kRevocationFolder = "crl";

// The carrier is checked before the key file is opened, so a missing carrier is reported as such
// and not as an unreadable key.
std::optional<certs::Keys> openKeys(const Signature& signature, providers::Attendance attendance)
{
    if (const Code code = certs::checkCarrier(signature.keyFolder); code != Code::Ok) {
        showMesproError(code, "Инициализация ключей"_win, attendance);
        return std::nullopt;
    }
    auto keys = certs::Keys::loadFile(signature.secretKeyFile(), signature.password);
    if (!keys) {
        showMesproError(keys.code(), "Считывание секретного ключа"_win, attendance);
        return std::nullopt;
    }
    return std::move(*keys);
}

}  // namespace

std::optional<CertificateCoder> CertificateCoder::forSigning(const Signature& signature,
                                                             providers::Attendance attendance)
{
    auto keys = openKeys(signature, attendance);
    if (!keys)
        return std::nullopt;
    auto own = certs::Certificate::readFile(signature.certificateFile);
    // Reading the certificate is not enough: one of the loaded keys must belong to it. A
    // certificate that does not match gives NoKey, an unreadable one its own code.
    if (!own || !keys->keyOf(*own)) {
        showMesproError(own ? Code::NoKey : own.code(), "Добавление автора подписи"_win, attendance);
        return std::nullopt;
    }
    // The coder keeps a pointer to the signature, not a copy, so the signature must outlive it.
    return CertificateCoder(signature, attendance, std::move(*keys), std::move(*own));
}

std::optional<CertificateCoder> CertificateCoder::forDecoding(const Signature& signature)
{
    constexpr auto attendance = providers::Attendance::Interactive;
    auto keys = openKeys(signature, attendance);
    if (!keys)
        return std::nullopt;
    auto own = certs::Certificate::readFile(signature.certificateFile);
    if (!own) {
        showMesproError(own.code(), "Считывание сертификата"_win, attendance);
        return std::nullopt;
    }
    CertificateCoder coder(signature, attendance, std::move(*keys), std::move(*own));
    // decode uses the bank's certificate without testing for it, so a decoding coder is not handed
    // out until it is loaded.
    if (!coder.openTrust())
        return std::nullopt;
    return coder;
}

// Returns false in every case, so that a caller can report and leave in one expression, such as
// "write || fail".
bool CertificateCoder::fail(Code code, const WinText& step) const
{
    showMesproError(code, step, attendance_);
    return false;
}

bool CertificateCoder::openTrust()
{
    // The bank's certificate is stored as the last step, so its presence means that everything
    // before it succeeded. After a failure it stays empty and the next call begins again with the
    // authority.
    if (bank_)
        return true;
    auto authority = certs::Certificate::readFile(signature_->authorityFile);
    if (!authority)
        return fail(authority.code(), "Чтение сертификата СА"_win);
    trust_.addAuthority(*authority);
    // A list is checked wherever one exists; none has been issued until the folder appears.
    const std::string lists = signature_->keyFolder + std::string(kRevocationFolder);
    // The name is joined without a separator, so the key folder must end in one: "a:/" gives
    // "a:/crl".
    if (const Code code = trust_.addRevocationLists(lists); code != Code::Ok)
        return fail(code, "Чтение сертификата СА"_win);
    auto bank = certs::Certificate::readFile(signature_->bankCertificateFile);
    if (!bank)
        return fail(bank.code(), "Чтение сертификата Банка"_win);
    trust_.addKnownCertificate(*bank);
    bank_ = std::move(*bank);
    return true;
}

bool CertificateCoder::sign(const std::string& input, const std::string& output)
{
    const auto document = platform::readFile(input);
    if (!document)
        return fail(Code::ReadFailed, "Подпись файла"_win);
    // The bank keeps its customers' certificates: messages carry none.
    const auto signed_ = certs::sign(*document, keys_, own_, {.includeCertificate = false});
    if (!signed_)
        return fail(signed_.code(), "Подпись файла"_win);
    return platform::writeFile(output, *signed_) || fail(Code::WriteFailed, "Подпись файла"_win);
}

// The content of a signed message reads whoever signed it.
std::optional<std::string> CertificateCoder::signedContent(const std::string& signedFile)
{
    const auto message = platform::readFile(signedFile);
    if (!message)
        return std::nullopt;
    certs::Verification verification = certs::verify(*message, trust_);
    // Content is returned only for a signature that verifies. An unsigned or altered message gives
    // nothing, as does an unreadable file, and no message is shown here.
    return verification.code == Code::Ok ? std::optional(std::move(verification.content)) : std::nullopt;
}

bool CertificateCoder::encrypt(const std::string& input, const std::string& output)
{
    if (!openTrust())
        return false;
    // The recipients are built once and kept only when adding the bank succeeded, so a failed
    // attempt is not reused. The bank is the sole recipient added.
    if (!recipients_) {
        certs::Recipients recipients;
        if (const Code code = recipients.add(*bank_, trust_); code != Code::Ok)
            return fail(code, "Чтение сертификата Банка"_win);
        recipients_ = std::move(recipients);
    }
    const auto document = platform::readFile(input);
    const auto sealed = document ? recipients_->encrypt(*document) : certs::Outcome<std::string>(Code::ReadFailed);
    if (!sealed)
        return fail(sealed.code(), "Шифрование файла"_win);
    return platform::writeFile(output, *sealed) || fail(Code::WriteFailed, "Шифрование файла"_win);
}

// The order matters: decrypt, verify the signature inside, decide whether it is the bank's, and
// only then write. A failure in the first three steps leaves the output file untouched.
providers::Decoding CertificateCoder::decode(const std::string& input, const std::string& output)
{
    const auto message = platform::readFile(input);
    const auto plain = message ? certs::decrypt(*message, keys_) : certs::Outcome<std::string>(Code::ReadFailed);
    if (!plain)
        return failedDecoding(plain.code(), "Расшифровка файла"_win);
    const certs::Verification verification = certs::verify(*plain, trust_);
    // A missing signature is no failure here. Such a document goes on, and if signedBy also
    // answers NotSigned, its content is written with the verdict NotSignedByBank.
    if (verification.code != Code::Ok && verification.code != Code::NotSigned)
        return failedDecoding(verification.code, "Проверка подписи"_win);
    // Only the bank's own certificate, valid under the signature's authority and not revoked, is the bank; one that
    // claims it and does not hold is an altered document or a withdrawn key, not a document from someone else.
    const Code byBank = certs::signedBy(verification, *bank_);
    if (byBank != Code::Ok && byBank != Code::NotSigned)
        return failedDecoding(byBank, "Проверка подписи"_win);
    if (!platform::writeFile(output, verification.content))
        return failedDecoding(Code::WriteFailed, "Расшифровка файла"_win);
    return {byBank == Code::Ok ? Verdict::SignedByBank : Verdict::NotSignedByBank};
}

providers::Decoding CertificateCoder::failedDecoding(Code code, const WinText& step)
{
    // The returned Decoding carries just the step as its reason, so the code is kept here for
    // tellFailure. It is overwritten by the next failure, so each one has to be told before
    // another file is decoded.
    decodingFailure_ = code;
    return providers::failedBecause(WIN2DOS(step));
}

void CertificateCoder::tellFailure(std::string_view message)
{
    // The message arrives in DOS encoding, as failedDecoding produced it, and is converted back
    // for the window.
    showMesproError(decodingFailure_, DOS2WIN(message), attendance_);
}

}  // namespace sealbeta
