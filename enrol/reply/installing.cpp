/*
 * Installs the certificates of an answer through the certificate module. Both ways in start from
 * the current row and an accepted origin, find the key record of the signature, extract the
 * certificates into temporary files and have them checked against what the installation trusts
 * before the module copies them. For a user's certificate the password is asked and the
 * certificate is tried against the private key too, and at the end the key record is changed. For
 * a bank certificate the user picks the signature, and no key record is changed. The first failure
 * ends the run, and the temporary files last only as long as the local objects that hold them.
 */
#include "enrol/reply/installing.h"

#include "account/user.h"
#include "contracts/certificate_module.h"
#include "contracts/crypto_module.h"
#include "crypto/providers/shared/dialogs/key_dialog.h"
#include "crypto/providers/shared/dialogs/key_folders_dialog.h"
#include "crypto/providers/shared/task_settings.h"
#include "enrol/reply/answer_file.h"
#include "enrol/reply/answer_trust.h"
#include "enrol/reply/bank_origin.h"
#include "enrol/reply/certificate_answer.h"
#include "enrol/reply/module_calls.h"
#include "kernel/data/io/paths.h"
#include "platform/certs/carrier.h"
#include "platform/certs/code.h"
#include "platform/certs/trust.h"
#include "platform/ui/text.h"

#include <QString>

namespace enrolreply {
namespace {

using Scratch = std::unique_ptr<providers::ScratchFile>;

// A working copy of the key records together with the position of the chosen one. Edits stay in
// this copy until storeSection writes it back, and all the records are kept because the whole
// section is written and because the trust check reads every carrier.
struct Signature {
    std::string section;
    core::SimpleSection records;
    int index = 0;

    // Dereferences without a check, so it may be used only on a result of signatureNamed, whose
    // index points at a record that was found.
    [[nodiscard]] core::SimpleRecord& record() { return *records.get(index); }
};

/// The key records of the module, and the first of them that has that name.
std::optional<Signature> signatureNamed(const WinText& name)
{
    // Both ways of failing have told the user by the time nothing is returned, here through
    // certificateModule and below by the message, so callers just leave.
    auto* sectionName = certificateModule(contracts::kGetSectionKey);
    if (!sectionName)
        return std::nullopt;
    Signature signature{sectionName(), core::SimpleSection(), 0};
    providers::copySection(providers::getSection(signature.section), &signature.records);
    for (const core::SimpleRecord& record : signature.records) {
        // Names are stored in the DOS encoding and the row's name is in the Windows one, so they
        // are compared after conversion. The index runs along with the loop: with records A, B, B
        // and the name B it stops at 1.
        if (DOS2WIN(record.asString(contracts::kSignatureName)) == name)
            return signature;
        ++signature.index;
    }
    wxf::wxfWinErrorMessage("Информация о ключе для сертификата не найдена !"_win);
    return std::nullopt;
}

// The certificates taken out of one answer, as temporary files. A null pointer means that this
// kind of answer does not bring that certificate: own is null for a bank certificate, and bank is
// null for a user's certificate outside a cipher switch.
struct AnswerCertificates {
    Scratch own;
    Scratch bank;
    std::vector<Scratch> authorities;

    // Gives paths only; they are good as long as this object holds the files.
    [[nodiscard]] std::vector<std::string> authorityFiles() const
    {
        std::vector<std::string> files;
        for (const Scratch& authority : authorities)
            files.push_back(authority->path());
        return files;
    }
};

Scratch extractOrTell(AnswerFile& answer, std::string_view entry, const WinText& failure)
{
    Scratch file = answer.extractTemporary(entry);
    if (!file)
        wxf::wxfWinErrorMessage(failure);
    return file;
}

// All or nothing, unlike the list made for viewing: one authority that cannot be extracted stops
// the installation, since a chain with a gap could not be checked or installed in full. The main
// authority must come first, and numbered ones alone are refused.
bool extractAuthorities(AnswerFile& answer, AnswerCertificates& certificates)
{
    const std::vector<std::string> entries = answer.authorityEntries();
    if (entries.empty() || entries.front() != kAuthorityEntry) {
        wxf::wxfWinErrorMessage("Не удалось извлечь сертификат авторитета."_win);
        return false;
    }
    for (const std::string& entry : entries) {
        Scratch file = extractOrTell(answer, entry, "Не удалось извлечь сертификат авторитета."_win);
        if (!file)
            return false;
        certificates.authorities.push_back(std::move(file));
    }
    return true;
}

/// The bank's certificate as the module's settings record it.
std::string installedBankCertificate()
{
    // A missing section, a missing first record and an empty file name all give an empty path,
    // which the trust check takes as no bank certificate installed.
    core::SimpleSection* bank = providers::getSection(contracts::kCertificateBankSection);
    const core::SimpleRecord* record = bank ? bank->get(0) : nullptr;
    if (!record || record->asString(contracts::kBankCert).empty())
        return {};
    // The two settings are joined as they stand, so the stored folder must end with its own
    // separator: "BANK\" and "b.cer" give "BANK\b.cer".
    return record->asString(contracts::kDirBankCert) + record->asString(contracts::kBankCert);
}

// Collects the carriers of all key records, not just of the chosen one, so an authority known from
// another signature's carrier counts as well. Records without a key path are left out.
InstalledTrust installedTrust(const Signature& signature)
{
    InstalledTrust installed{{}, installedBankCertificate()};
    for (const core::SimpleRecord& record : signature.records)
        if (!record.asString(contracts::kKeyPath).empty())
            installed.carriers.push_back(record.asString(contracts::kKeyPath));
    return installed;
}

/// Tells what does not hold.
bool holdsTogether(const AnswerCertificates& certificates, const Signature& signature, const AnswerOrigin& origin)
{
    const InstalledTrust installed = installedTrust(signature);
    // Taken from the origin itself and not from the user's consent: a Yes to an answer not signed
    // by the bank lets the installation go on, but does not make the answer count as the bank's.
    const bool fromBank = origin.decodedByModule && origin.signedByBank;
    // Certificates are checked one at a time, so that a refusal can name the certificate at fault.
    // A refused authority has a message of its own, whichever certificate was being checked.
    const auto check = [&](const Scratch& certificate, const WinText& refusal) {
        const Vouching vouching =
            checkAnswerTrust(certificates.authorityFiles(), installed, fromBank, {certificate->path()});
        if (vouching == Vouching::Held)
            return true;
        wxf::wxfWinErrorMessage(vouching == Vouching::AuthorityRefused
                                    ? "Ошибка при проверке годности сертификата авторитета."_win
                                    : refusal);
        return false;
    };
    // A certificate that the answer did not bring counts as passed. The evaluation stops at the
    // first refusal, so the user sees one message and not two.
    return (!certificates.own ||
            check(certificates.own, "Ошибка при проверке годности сертификата пользователя."_win)) &&
           (!certificates.bank || check(certificates.bank, "Ошибка при проверке годности сертификата банка."_win));
}

// Runs after the key record is stored and returns nothing: a No, a module that cannot be loaded or
// a cancelled folder choice leaves the installation complete.
void offerReserveCopy(std::string_view keyPath)
{
    if (wxf::wxfAnswerMessage(
            WIN2DOS("Сертификат успешно установлен.\nВыполнить резервное копирование ключевого носителя ?"_win)) != 1)
        return;
    auto* copy = certificateModule(contracts::kMakeReserveCopy);
    if (!copy)
        return;
    // Like the key folders, a reserve copy starts in the installation's folder, not in the program's.
    const auto folder = providers::chooseKeyDir("Выбор директории резервных ключей"_win, account::remakePath(""), {});
    if (folder)
        copy(keyPath, *folder);
}

}  // namespace

bool installUserCertificate(CertificateAnswer& answer)
{
    const CertificateRow* selected = answer.certificates.current();
    if (!selected || !answer.originAccepted())
        return false;
    // Copied because dialogs and module calls follow, while the name, the entry and the role are
    // needed down to the last step; the pointer into the table is not relied on after this.
    const CertificateRow chosen = *selected;
    auto signature = signatureNamed(chosen.name);
    if (!signature)
        return false;
    const std::string keyPath = signature->record().asString(contracts::kKeyPath);

    // The carrier is checked before the password is asked, so nobody types a password for a
    // carrier that the module does not accept. Zero means success here, as in the module's other
    // calls.
    auto* checkDrive = certificateModule(contracts::kCheckCryptoDrive);
    if (!checkDrive || checkDrive(keyPath, chosen.name) != 0)
        return false;
    const auto entry = providers::askKeyEntry(providers::KeyDialogMode::PasswordOnly, chosen.name);
    if (!entry)
        return false;

    AnswerFile file(answer.path());
    if (!file)
        return false;
    // Bound before any extraction, so a module without this function ends the run while nothing
    // has been changed.
    auto* copyCert = certificateModule(contracts::kCopyCert);
    if (!copyCert)
        return false;
    AnswerCertificates certificates;
    certificates.own = extractOrTell(file, chosen.file, "Не удалось извлечь сертификат пользователя."_win);
    if (!certificates.own)
        return false;
    // Only a cipher switch brings the bank's certificate along with the user's. In the other modes
    // the pointer stays null, and the check and the copying below pass over it.
    if (answer.mode() == WindowMode::CipherSwitch) {
        certificates.bank = extractOrTell(file, kBankEntry, "Не удалось извлечь сертификат банка."_win);
        if (!certificates.bank)
            return false;
    }
    if (!extractAuthorities(file, certificates) || !holdsTogether(certificates, *signature, answer.origin()))
        return false;

    auto* checkKey = certificateModule(contracts::kCheckPseKey);
    if (!checkKey)
        return false;
    // Tries the certificate against the private key on the carrier, opened with the password just
    // entered. It comes before the first copy, so a wrong password or a foreign certificate
    // changes nothing.
    const int keyCheck = checkKey(certificates.own->path(), keyPath, entry->password);
    // A token gone from its reader is no fault of the certificate or the password, and the module has told it.
    if (keyCheck == platform::certs::number(platform::certs::Code::TokenAbsent))
        return false;
    if (keyCheck != 0) {
        // "соответсвует" is the system's spelling.
        wxf::wxfWinErrorMessage("Сертификат не соответсвует существующему секретному ключу или неверно задан пароль к "
                                "секретному ключу."_win);
        return false;
    }

    // The result carries a code and the path of the installed file; the path is needed further
    // down for the key record.
    const auto installed = copyCert(signature->record().asString(contracts::kCertPath), certificates.own->path());
    if (installed.code != 0)
        return false;
    // Mapped first: the floppy's authorities go into a folder of the installation, never into one named "a:" nor into
    // the floppy folder that every installation once shared.
    const std::string storedFolder = platform::certs::authorityFolder(keyPath);
    const auto mappedFolder = platform::certs::writtenPath(storedFolder);
    // When the mapping gives no path, the stored folder is used instead.
    const std::string authorityFolder = core::checkPath(mappedFolder ? *mappedFolder : storedFolder);
    // A failure here comes after the user's certificate was copied, but the key record is not yet
    // stored, so it still names the certificate file that it named before.
    for (const Scratch& authority : certificates.authorities)
        if (copyCert(authorityFolder, authority->path()).code != 0)
            return false;
    if (certificates.bank) {
        auto* copyBank = certificateModule(contracts::kCopyBankCert);
        if (!copyBank || copyBank(certificates.bank->path()).code != 0)
            return false;
        wxf::wxfWinShowMessage("Сертификат банка установлен."_win);
    }

    signature->record().add(contracts::kSignatureRole, chosen.role);
    signature->record().add(contracts::kCertFile, core::getFileName(installed.text));
    if (!providers::storeSection(signature->section, signature->records))
        return false;
    offerReserveCopy(keyPath);
    return true;
}

bool installBankCertificate(CertificateAnswer& answer)
{
    const CertificateRow* selected = answer.certificates.current();
    if (!selected || !answer.originAccepted())
        return false;
    const std::string entryName = selected->file;
    auto* pickSignature = certificateModule(contracts::kGetNameUser);
    if (!pickSignature)
        return false;
    // The choice decides whose carrier receives the authority. Without one the run ends before the
    // answer is opened.
    const auto signer = pickSignature();
    if (!signer)
        return false;
    auto* copyBank = certificateModule(contracts::kCopyBankCert);
    auto* copyAuthority = certificateModule(contracts::kCopyCaCert);
    // The key record is looked up only when both functions are bound, so a module that failed to
    // load is not followed by a message about a missing key. The records serve the trust check
    // here and are not written back.
    auto signature = copyBank && copyAuthority ? signatureNamed(*signer) : std::nullopt;
    if (!signature)
        return false;

    AnswerFile file(answer.path());
    if (!file)
        return false;
    AnswerCertificates certificates;
    certificates.bank = extractOrTell(file, entryName, "Не удалось извлечь сертификат банка."_win);
    if (!certificates.bank)
        return false;
    // The bank's new certificate comes with its one authority; numbered ones are for the user's certificates.
    Scratch authority = extractOrTell(file, kAuthorityEntry, "Не удалось извлечь сертификат авторитета."_win);
    if (!authority)
        return false;
    certificates.authorities.push_back(std::move(authority));
    // With no certificate of the user in the set, this checks the bank's certificate alone against
    // the one authority.
    if (!holdsTogether(certificates, *signature, answer.origin()))
        return false;

    // The authority goes onto the carrier first: a bank certificate that nothing on the carrier vouches for would stop
    // every session. The user hears of the bank's certificate first all the same, as the bank's instructions have it.
    for (const Scratch& authority : certificates.authorities)
        if (copyAuthority(authority->path(), *signer) != 0)
            return false;
    // A failure is told by the module alone.
    if (copyBank(certificates.bank->path()).code != 0)
        return false;
    wxf::wxfWinShowMessage("Сертификат банка установлен."_win);
    wxf::wxfWinShowMessage("Сертификат авторитета установлен на ключевой носитель."_win);
    return true;
}

}  // namespace enrolreply
