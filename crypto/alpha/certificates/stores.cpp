/*
 * Copies certificates into their stores, records in the settings which one is the bank's, and
 * checks a certificate against an authority. copyCertificate does the copying for the bank's and
 * the authorities' stores alike; its callers work out the folder and pass on its code. Settings
 * are edited in a local SimpleSection, and a change takes effect through storeSection, so
 * returning before that call leaves them alone. A code of 0 means success throughout.
 */
#include "crypto/alpha/certificates/stores.h"
#include "crypto/alpha/certificates/certificate_file.h"

#include "contracts/certificate_module.h"
#include "contracts/crypto_module.h"
#include "crypto/alpha/certificates/names.h"
#include "crypto/alpha/certificates/stored_paths.h"
#include "crypto/alpha/keys/installation_settings.h"
#include "crypto/alpha/keys/key_library.h"
#include "crypto/providers/shared/task_settings.h"
#include "platform/certs/carrier.h"
#include "platform/certs/engine.h"
#include "platform/certs/trust.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

#include <QApplication>
#include <QFileDialog>

namespace sealalpha {
namespace {

using contracts::CertCode;
using platform::certs::Certificate;
using platform::certs::Code;

contracts::TextResult failed(CertCode code)
{
    return {static_cast<int>(code), {}};
}

/// The folder that the user picks for the bank's certificate, as a stored folder; nothing on Cancel.
std::optional<std::string> chooseBankFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        QApplication::activeWindow(),
        QString::fromStdString(platform::toUtf8("Выбор директории для хранения сертификата банка"_win)), {},
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty())
        return std::nullopt;
    return withSeparator(storedInInstallation(folder));
}

std::string bareName(std::string_view path)
{
    // Either separator ends the folder: "mespro\bank/b.cer" gives "b.cer", and a path without one
    // is returned whole.
    const std::size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

contracts::TextResult copyCertificate(std::string_view store, std::string_view file, const StoreTexts& texts)
{
    const bool token = platform::certs::isTokenPath(store);
    // The floppy's "a:\ca" is a folder of the installation, not one named "a:" in the current folder, and never the
    // floppy folder that every installation once shared, whose authorities another installation trusts.
    const auto mapped = platform::certs::writtenPath(resolved(store));
    const std::string folder = mapped ? *mapped : resolved(store);
    // True when the folder has still to be made. It is settled before createFolders runs, because
    // the last line of this method uses it to choose the failure code. A token has no folder to
    // make and is never new.
    const bool isNew = !token && (store.empty() || !platform::isFolder(folder));
    // An empty store counts as new but goes straight to the message, without createFolders being
    // tried.
    if (isNew && (store.empty() || !platform::createFolders(folder))) {
        wxf::wxfWinErrorMessage(texts.cannotCreate + DOS2WIN(store));
        return failed(CertCode::NoCertFolder);
    }

    const KeyLibrary library({});
    if (!library) {
        libraryInitError(library.code());
        return {library.code(), {}};
    }
    const auto certificate = Certificate::readFile(resolved(file));
    if (!certificate) {
        libraryError(static_cast<int>(CertCode::CannotCopy), "Чтение файла сертификата"_win);
        return failed(CertCode::CannotCopy);
    }
    // The caller gets the path that the layer reports, which need not carry the name of the source
    // file.
    const auto stored = platform::certs::storeCertificate(folder, *certificate);
    if (stored)
        return {0, stored->path};
    if (token) {
        // The layer's own number appears only in the message, in brackets; the caller gets the
        // general token code.
        wxf::wxfWinErrorMessage(texts.cannotCopyToToken + DOS2WIN(file) +
                                formatText(" [%d]"_win, platform::certs::number(stored.code())));
        return failed(CertCode::CannotCopyToToken);
    }
    wxf::wxfWinErrorMessage(texts.cannotCopy + DOS2WIN(file));
    return failed(isNew ? CertCode::CannotCopyNew : CertCode::CannotCopy);
}

contracts::TextResult copyBankCertificate(std::string_view file)
{
    // A private copy: the folder and file name put into it below reach the settings only through
    // storeSection.
    core::SimpleSection settings;
    providers::copySection(providers::getSection(kBankSettings), &settings);
    std::string folder;
    if (core::SimpleRecord* record = settings.get(0)) {
        folder = record->asString(contracts::kDirBankCert);
        // A record without a folder gets the default one, and the folder is written into the
        // record too, so that it is saved together with the file name.
        if (folder.empty()) {
            folder = kDefaultBankFolder;
            record->add(contracts::kDirBankCert, folder);
        }
    } else {
        // With floppySubfolders on, the default folder is taken without a question; otherwise the
        // user picks one, and Cancel ends the method before anything is copied.
        const auto chosen = readInstallationSettings().floppySubfolders ? std::optional(std::string(kDefaultBankFolder))
                                                                        : chooseBankFolder();
        if (!chosen)
            return failed(CertCode::BankFolderCancelled);
        folder = *chosen;
        settings.add().add(contracts::kDirBankCert, folder);
    }

    // Copying comes before recording, so a certificate that could not be stored is not entered as
    // the bank's.
    auto stored = copyCertificate(folder, file);
    if (stored.code != 0)
        return stored;
    // Record 0 exists by now, since both branches above leave one. The name is taken from the
    // stored path, not from the file argument, because the copy may be named differently.
    settings.get(0)->add(contracts::kBankCert, bareName(stored.text));
    if (!providers::storeSection(kBankSettings, settings))
        return {platform::certs::number(Code::WriteFailed), {}};
    return stored;
}

std::optional<BankFile> recordBankCertificate(std::string_view file)
{
    const std::string path = storedInInstallation(file);
    // One past the last separator, which splits the path without a special case:
    // "mespro\bank\b.cer" gives 12, so the folder is "mespro\bank\" and the name "b.cer". With no
    // separator npos + 1 wraps to 0, the folder is empty and the name is the whole path.
    const std::size_t slash = path.find_last_of("\\/") + 1;
    const BankFile bankFile{path.substr(0, slash), path.substr(slash)};
    core::SimpleSection bank;
    providers::copySection(providers::getSection(kBankSettings), &bank);
    // The first record is reused when there is one, so its other fields are kept; a section
    // without records gets its first here.
    core::SimpleRecord& record = bank.empty() ? bank.add() : *bank.at(0);
    record.add(contracts::kDirBankCert, bankFile.folder);
    record.add(contracts::kBankCert, bankFile.name);
    if (!providers::storeSection(kBankSettings, bank))
        return std::nullopt;
    return bankFile;
}

int copyAuthorityCertificate(std::string_view file, const WinText& signName)
{
    core::SimpleSection signatures;
    providers::copySection(providers::getSection(kKeySection), &signatures);
    for (const core::SimpleRecord& record : signatures) {
        // The record keeps the name in cp866, so it is converted before the comparison. The first
        // record with a matching name decides, even if the copy then fails.
        if (DOS2WIN(record.asString(contracts::kSignatureName)) == signName) {
            const std::string carrier = withSeparator(record.asString(contracts::kKeyPath));
            return copyCertificate(platform::certs::authorityFolder(carrier), file).code;
        }
    }
    wxf::wxfWinErrorMessage("Настройки пользователя отсутcтвуют"_win);
    return static_cast<int>(CertCode::NoSignature);
}

int verifyCertificateFile(std::string_view certFile, std::string_view authorityFile)
{
    if (const Code code = platform::certs::startEngine(); code != Code::Ok)
        return platform::certs::number(code);
    const auto certificate = Certificate::readFile(resolved(certFile));
    const auto authority = Certificate::readFile(resolved(authorityFile));
    // When neither file can be read, the code of the certificate is returned, not that of the
    // authority.
    if (!certificate || !authority)
        return platform::certs::number(!certificate ? certificate.code() : authority.code());
    // Built anew for each call, so an authority added here does not carry over to the next check.
    platform::certs::Trust trust;
    trust.addAuthority(*authority);
    return platform::certs::number(trust.check(*certificate));
}

int readCertificateSubject(std::string_view certFile, std::string_view carrierPath, contracts::NameFields& subject)
{
    return useCertificateFile(certFile, carrierPath, [&](const Certificate& certificate) {
        copyPresent(certificate.record().subject, subject);
        return 0;
    });
}

}  // namespace sealalpha
