/*
 * Carries a signing or a decoding run from the signer's answer through the settings, the
 * certificates and the keys to the documents. Both runs begin in startRun, and they end early
 * without touching a document when something they need at the start is missing. What they gathered
 * goes into a CertificateCoder, which codeDocuments or decodeDocuments then works with. The
 * attendance is settled first and handed to the steps, since it decides whether a failure is shown
 * to the user.
 */
#include "crypto/alpha/runs/run.h"

#include "crypto/alpha/certificates/stores.h"
#include "crypto/alpha/keys/key_library.h"
#include "crypto/alpha/runs/certificate_coder.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

#include <chrono>

namespace sealalpha {
namespace {

using contracts::KeyPurpose;
using platform::certs::Certificate;
using platform::certs::Code;
using providers::Attendance;

// A key pass answers in place of the prompt. Its name is converted with WIN2DOS, because the
// signature is looked up in settings that are kept in the DOS code page.
contracts::KeyAnswer askSigner(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass, KeyPurpose purpose)
{
    if (keyPass)
        return {WIN2DOS(keyPass->ident), keyPass->password};
    return task.askKey({kKeySection, kBankSettings, purpose, task.keyIdent});
}

/// Who signs or decodes, and for which bank; nothing when the prompt was cancelled or the settings lack either.
struct RunStart {
    contracts::KeyAnswer key;
    BankSettings bank;
    Signature signature;
};

// The signer comes first, because the signature is looked up by the name in that answer. An empty
// name ends the run without a message, while missing bank settings are reported with the caller's
// own text.
std::optional<RunStart> startRun(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass,
                                 KeyPurpose purpose, Attendance attendance, const WinText& noBank)
{
    contracts::KeyAnswer key = askSigner(task, keyPass, purpose);
    if (key.ident.empty())
        return std::nullopt;
    auto bank = bankSettings(*task.task);
    if (!bank) {
        if (attendance == Attendance::Interactive)
            wxf::wxfWinErrorMessage(noBank);
        return std::nullopt;
    }
    auto signature = findSignature(*task.task, key.ident, attendance);
    if (!signature)
        return std::nullopt;
    return RunStart{std::move(key), std::move(*bank), std::move(*signature)};
}

// Dropping the time of day lets validityOn compare whole days. The tm fields need shifting: 5
// March 2024 arrives as year 124, month 2 and day 5, and becomes 2024/3/5.
std::chrono::sys_days dayOf(std::time_t moment, bool local)
{
    std::tm parts{};
    if (local)
        localtime_r(&moment, &parts);
    else
        gmtime_r(&moment, &parts);
    return std::chrono::year{parts.tm_year + 1900} / (parts.tm_mon + 1) / parts.tm_mday;
}

// The path is taken as the settings store it and resolved here. The step names the operation for
// the error message, so that the user can tell which certificate failed.
std::optional<Certificate> readCertificate(std::string_view file, const WinText& step, Attendance attendance)
{
    auto certificate = Certificate::readFile(resolved(file));
    if (!certificate) {
        if (attendance == Attendance::Interactive)
            libraryError(certificate.code(), step);
        return std::nullopt;
    }
    return std::move(certificate).value();
}

/// False when the certificate can no longer sign.
bool mayStillSign(const Certificate& certificate, int warningDays, Attendance attendance)
{
    const Validity validity = validityOn(std::time(nullptr), certificate.notAfter(), warningDays);
    if (validity != Validity::Valid && attendance == Attendance::Interactive) {
        const WinText end = WinText::fromBytes(platform::certs::gmtText(certificate.notAfter()));
        wxf::wxfWinShowMessage(
            validity == Validity::Ended
                ? formatText("Внимание! Период действия сертификата Вашего ключа истек '%s' !\nОбратитесь к "
                             "администраторам системы для замены ключей"_win,
                             end)
                : formatText("Внимание! Период действия сертификата Вашего ключа истекает '%s'\nДля обновления "
                             "ключей Вам необходимо выполнить процедуру плановой смены ключей"_win,
                             end));
    }
    // A certificate that ends soon brings a message but still signs. In a silent run an ended one
    // stops the signing without a word.
    return validity != Validity::Ended;
}

}  // namespace

Validity validityOn(std::time_t today, std::time_t notAfter, int warningDays)
{
    // The end is a moment in GMT, and the user's today is local.
    const std::chrono::sys_days end = dayOf(notAfter, false);
    const std::chrono::sys_days now = dayOf(today, true);
    // The comparison is strict, so a certificate that ends today is not yet Ended, whatever the
    // hour.
    if (end < now)
        return Validity::Ended;
    // With an end on 20 March and 14 warning days the border is 6 March: that day still gives
    // Valid, and 7 to 20 March give EndsSoon.
    return end - std::chrono::days{warningDays} < now ? Validity::EndsSoon : Validity::Valid;
}

void runCoding(contracts::CryptoTask& task, bool verbose)
{
    const Attendance attendance = verbose ? Attendance::Interactive : Attendance::Silent;
    const auto start =
        startRun(task, nullptr, KeyPurpose::Signing, attendance, "Отсутствуют данные о сертификатах банка"_win);
    if (!start)
        return;
    // These names refer into start, which therefore has to live as long as the run.
    const auto& [key, bank, signature] = *start;

    // Declared before the keys, the library is destroyed after them on every way out.
    const KeyLibrary library(signature.carrier);
    if (!library)
        return;
    // The certificate is read and its dates are checked before the keys are opened, so an ended
    // one stops the run before the password is used.
    auto own = readCertificate(signature.certificate, "Чтение сертификата автора подписи"_win, attendance);
    if (!own || !mayStillSign(*own, bank.warningDays, attendance))
        return;
    auto keys = openRunKeys(signature, key.password, RunKind::Coding, attendance);
    if (!keys)
        return;
    // The certificate and the keys come from separate paths in the settings, so they may not
    // belong together. Without a key for this certificate nothing could be signed in its name.
    if (!keys->keys.keyOf(*own)) {
        if (verbose)
            libraryError(Code::NoKey, "Добавление автора подписи"_win);
        return;
    }
    // A bank certificate that cannot be read fails the first row that is to be encrypted, and no earlier one.
    auto bankCertificate = Certificate::readFile(resolved(bank.certificate));
    // The certificate is moved away here, so the checks that need it have to stand above.
    CertificateCoder coder(*keys, std::move(*own),
                           bankCertificate ? std::optional(std::move(bankCertificate).value()) : std::nullopt,
                           attendance);
    providers::codeDocuments(task, coder,
                             {.signer = signature.signer,
                              .attendance = attendance,
                              .acceptanceSignedOnce = true,
                              .tellsFileFailures = true});
}

void runDecoding(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass)
{
    // A key pass stands for an unattended run, so its presence also silences the messages.
    const Attendance attendance = keyPass ? Attendance::Silent : Attendance::Interactive;
    const auto start =
        startRun(task, keyPass, KeyPurpose::Decoding, attendance, "Остсутствуют данные о сертификатах банка"_win);
    if (!start)
        return;
    const auto& [key, bank, signature] = *start;

    const KeyLibrary library(signature.carrier);
    if (!library)
        return;
    auto keys = openRunKeys(signature, key.password, RunKind::Decoding, attendance);
    if (!keys)
        return;
    // Unlike runCoding, this run does not check the dates, so an ended certificate does not stop
    // the decoding.
    auto own = readCertificate(signature.certificate, "Считывание сертификата"_win, attendance);
    if (!own)
        return;
    // Answers may leave out the signers' certificates: the bank's folder and the user's own supply them.
    if (const Code code = keys->trust.addKnownCertificates(resolved(bank.folder)); code != Code::Ok) {
        if (!keyPass)
            libraryError(code, "Добавление сертификата автора подписи"_win);
        return;
    }
    // The own certificate has to join the known ones before it is moved into the coder below.
    keys->trust.addKnownCertificate(*own);
    // Here the bank's certificate is required from the start, whereas runCoding goes on without
    // it.
    auto bankCertificate =
        readCertificate(bank.certificate, "Получение серийного номера сертификата банка"_win, attendance);
    if (!bankCertificate)
        return;
    CertificateCoder coder(*keys, std::move(*own), std::move(*bankCertificate), attendance);
    std::ignore = providers::decodeDocuments(task, coder, {.attendance = attendance, .keepsRefused = false});
}

}  // namespace sealalpha
