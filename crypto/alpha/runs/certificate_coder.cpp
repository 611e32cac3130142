/*
 * Opens a signature's keys and trust for a run, then signs and encrypts outgoing files and
 * decrypts and checks incoming ones. openRunKeys() must succeed first, and its RunKeys must
 * outlive the coder, which holds only a reference to them. On the way out a document is packed and
 * then encrypted for the bank; decode() goes back through the same layers, then verifies the
 * signature and writes the content. Coding failures are told through fail(), while decode()
 * returns its failures to the caller.
 */
#include "crypto/alpha/runs/certificate_coder.h"

#include "crypto/alpha/keys/key_library.h"
#include "crypto/alpha/runs/packing.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

namespace sealalpha {
namespace {

using platform::certs::Code;
using providers::Attendance;
using providers::Verdict;

constexpr std::string_view kAcceptanceEntry = "accept";

// The bool lets callers write "write(...) || fail(...)": fail() runs only when the write did not
// succeed, and its false becomes the result.
bool write(const std::string& path, std::string_view bytes)
{
    return platform::writeFile(path, bytes, platform::Durability::Scratch);
}

}  // namespace

// Trust is read before the keys, so a carrier with unreadable authorities or revocation lists
// fails before the password is tried.
std::optional<RunKeys> openRunKeys(const Signature& signature, const std::string& password, RunKind kind,
                                   Attendance attendance)
{
    // Returning nullopt lets a failing step tell its error and leave in one statement.
    const auto tell = [attendance](Code code, const WinText& step) {
        if (attendance == Attendance::Interactive)
            libraryError(code, step);
        else
            providers::tellSilently(libraryErrorText(code, step));
        return std::nullopt;
    };
    const std::string carrier = resolved(signature.carrier);
    platform::certs::Trust trust;
    if (const Code code = trust.addAuthorities(platform::certs::authorityFolder(carrier)); code != Code::Ok)
        return tell(code,
                    kind == RunKind::Coding ? "Чтение сертификатов авторитета"_win : "Чтение сертификатов СА"_win);
    if (const Code code = trust.addRevocationLists(platform::certs::revocationFolder(carrier)); code != Code::Ok)
        return tell(code, "Чтение отмененных сертификатов"_win);

    // Remembers a refused password across calls of the callback, so the message appears once: if
    // three keys refuse it, the first call shows it and the other two only set the flag again.
    bool rejected = false;
    auto keys = platform::certs::Keys::load(carrier, password, [&](const platform::certs::KeyInfo&) {
        if (!rejected)
            wxf::wxfWinShowMessage("Пароль не верен !"_win);
        rejected = true;
    });
    if (!keys)
        return tell(keys.code(), "Считывание секретных ключей"_win);
    // Loading can succeed although the password was refused for a key; such a run is given up
    // here, with no second message.
    if (rejected)
        return std::nullopt;
    return RunKeys{std::move(keys).value(), std::move(trust)};
}

// The view returned points into acceptance_, so it holds only until the next call that decodes a
// part, or until the coder is gone.
std::optional<std::string_view> CertificateCoder::acceptancePart(std::string_view document)
{
    core::MemoryDevice input{std::string(document)};
    auto part = core::uu_decodeBytes(input, kAcceptanceEntry);
    if (!part) {
        fail(Code::BadFormat, "Распаковка сообщения на акцепт"_win);
        return std::nullopt;
    }
    acceptance_ = std::move(*part);
    return acceptance_;
}

bool CertificateCoder::sign(const std::string& input, const std::string& output)
{
    const auto document = platform::readFile(input);
    if (!document)
        return fail(Code::ReadFailed, "Открытие исходного файла"_win);
    // The signer's certificate is left out of the message, so whoever verifies it must already
    // have that certificate.
    const auto signedDocument = platform::certs::sign(*document, keys_.keys, own_, {.includeCertificate = false});
    if (!signedDocument)
        return fail(signedDocument.code(), "Подпись файла"_win);
    return write(output, *signedDocument) || fail(Code::WriteFailed, "Открытие результирующего файла"_win);
}

// The content of a signed message reads whoever signed it.
std::optional<std::string> CertificateCoder::signedContent(const std::string& signedFile)
{
    // Failures here are silent, and an unreadable file, a bad signature and an unsigned message
    // all give the same empty result.
    const auto message = platform::readFile(signedFile);
    if (!message)
        return std::nullopt;
    platform::certs::Verification verification = platform::certs::verify(*message, keys_.trust);
    return verification.code == Code::Ok ? std::optional(std::move(verification.content)) : std::nullopt;
}

bool CertificateCoder::encrypt(const std::string& input, const std::string& output)
{
    // The recipients are built at the first document and reused for the rest of the run. They are
    // stored only after the bank's certificate has been accepted, so a failed attempt leaves
    // nothing half-built and the next call tries again.
    if (!recipients_) {
        platform::certs::Recipients bank;
        if (!bank_)
            return fail(Code::ReadFailed, "Чтение сертификата Банка"_win);
        if (const Code code = bank.add(*bank_, keys_.trust); code != Code::Ok)
            return fail(code, "Чтение сертификата Банка"_win);
        recipients_ = std::move(bank);
    }
    const auto document = platform::readFile(input);
    if (!document)
        return fail(Code::ReadFailed, "Шифрование файла"_win);
    const auto sealed = recipients_->encrypt(packForBank(*document));
    if (!sealed)
        return fail(sealed.code(), "Шифрование файла"_win);
    return write(output, *sealed) || fail(Code::WriteFailed, "Шифрование файла"_win);
}

providers::Decoding CertificateCoder::decode(const std::string& input, const std::string& output)
{
    // Failures travel in the returned Decoding with their text, so attendance_ plays no part here.
    const auto failed = [](Code code, const WinText& step) {
        return providers::failedBecause(libraryErrorText(code, step));
    };
    const auto received = platform::readFile(input);
    if (!received)
        return failed(Code::ReadFailed, "Расшифровка файла"_win);
    auto decrypted = platform::certs::decrypt(*received, keys_.keys);
    if (!decrypted)
        return failed(decrypted.code(), "Расшифровка файла"_win);
    const auto signedData = unpackFromBank(std::move(decrypted).value());
    if (!signedData)
        return failed(Code::BadFormat, "Расшифровка файла"_win);

    const platform::certs::Verification verification = platform::certs::verify(*signedData, keys_.trust);
    // An unsigned message is not an error: its content is still written, with the verdict
    // NotSignedByBank.
    if (verification.code != Code::Ok && verification.code != Code::NotSigned)
        return failed(verification.code, "Проверка подписи"_win);
    // Only the bank's own certificate, valid under the carrier's authorities and not revoked, is the bank.
    const Code byBank = bank_ ? platform::certs::signedBy(verification, *bank_) : Code::NotSigned;
    // NotSigned also stands for a coder without the bank's certificate. With bank_ empty, a
    // validly signed file passes this test, is written and gets NotSignedByBank; any other code
    // stops before the output is touched.
    if (byBank != Code::Ok && byBank != Code::NotSigned)
        return failed(byBank, "Проверка подписи"_win);
    if (!write(output, verification.content))
        return failed(Code::WriteFailed, "Расшифровка файла"_win);
    return {byBank == Code::Ok ? Verdict::SignedByBank : Verdict::NotSignedByBank};
}

bool CertificateCoder::fail(Code code, const WinText& step) const
{
    if (attendance_ == Attendance::Interactive)
        libraryError(code, step);
    else
        providers::tellSilently(libraryErrorText(code, step));
    return false;
}

}  // namespace sealalpha
