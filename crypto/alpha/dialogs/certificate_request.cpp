/*
 * Leads the user from a signature to a certificate request, either for a key of its carrier or for
 * a planned change to a new key. Both ways ask for the name fields with askFields, then write the
 * request through a callback that leaves the maker's code in an outer variable. sendRequest wraps
 * the file in a letter with a registration message and queues it. The signature's record is only
 * read on the way; planKeyChange adds the new key's name to it as its very last step.
 */
#include "crypto/alpha/dialogs/certificate_request.h"
#include "crypto/alpha/certificates/certificate_file.h"

#include "account/guid.h"
#include "account/queued_document.h"
#include "account/user.h"
#include "contracts/certificate_module.h"
#include "contracts/crypto_module.h"
#include "crypto/alpha/certificates/requests.h"
#include "crypto/alpha/keys/installation_settings.h"
#include "crypto/alpha/keys/key_library.h"
#include "crypto/alpha/keys/key_operations.h"
#include "crypto/providers/shared/dialogs/key_dialog.h"
#include "crypto/providers/shared/dialogs/request_form.h"
#include "crypto/providers/shared/registration_request.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/data/text/text.h"
#include "platform/certs/certificate.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/confirmation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QProcess>

namespace sealalpha {
namespace {

constexpr int kRequestLetterType = 264;
// The most that a certificate's organisation may hold; a payer's name is often longer.
constexpr std::size_t kLongestOrganization = 64;

std::string bareName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<contracts::NameFields> askFields(const contracts::NameFields& start)
{
    // The payers' names are offered as organisations. Without a user file the list is empty and
    // the form still opens.
    std::vector<WinText> organizations;
    if (const core::TaskINI* user = account::getZBR_INIT()) {
        // Cut while still in cp866, where one byte is one character: a name of 70 characters keeps
        // its first 64.
        for (const core::SimpleRecord& payer : user->section("SetPlat"))
            organizations.push_back(DOS2WIN(payer.asString("NAME_PLAT").substr(0, kLongestOrganization)));
    }
    return providers::askRequestFields(start, organizations);
}

/// The message that tells the administrator whose request it is; nothing after a message.
std::optional<std::string> registrationMessage(const core::SimpleRecord& signature, const contracts::NameFields& fields,
                                               const std::string& requestFile, int signNumber)
{
    const auto guid = account::getGUID();
    if (!guid) {
        wxf::wxfWinErrorMessage("Ощибка получения идентификатора запроса"_win);
        return std::nullopt;
    }
    // There may be no user file; the login is then empty and the message is made all the same.
    const core::TaskINI* user = account::getZBR_INIT();
    providers::RegistrationRequest request;
    request.login = user ? DOS2WIN(user->record("SetMod").asString("Login")) : WinText();
    // The passport fields are the ones that storeCardData puts into the record, converted here
    // from cp866. The file goes in by its bare name, without the folder it lies in.
    request.signature = {.uid = WinText::fromBytes(*guid),
                         .uniqueName = fields.commonName,
                         .fileName = bareName(requestFile),
                         .subUnitCode = DOS2WIN(signature.asString("PCod")),
                         .passportNumber = DOS2WIN(signature.asString("PNum")),
                         .issued = DOS2WIN(signature.asString("PVidan")),
                         .issueDate = DOS2WIN(signature.asString("PDate")),
                         .note = DOS2WIN(signature.asString("Prim"))};
    request.organization = fields.organization;
    request.signNumber = signNumber;
    return providers::registrationRequestXml(request);
}

/// The letter that carries the message and the request; nothing after a message.
std::optional<std::string> requestLetter(const core::SimpleRecord& signature, const contracts::NameFields& fields,
                                         const std::string& requestFile, int signNumber)
{
    const auto message = registrationMessage(signature, fields, requestFile, signNumber);
    if (!message)
        return std::nullopt;
    // The message is a file of the user's folder while the letter is made, and the letter carries what it holds.
    const auto messageFile = core::makeCountedFile(account::getUserPath(), [&](const std::string& path) {
        return platform::writeFile(path, *message, platform::Durability::OldOrNew);
    });
    if (!messageFile) {
        // "Ощибка" is the system's own spelling of this message, as of the one about the identifier: keep both.
        wxf::wxfWinErrorMessage("Ощибка создания файла запроса"_win);
        return std::nullopt;
    }
    const auto written = platform::readFile(*messageFile);
    // Removed before the results are checked, so the message file is gone whether or not the
    // letter can be made.
    platform::removeFile(*messageFile);
    const auto request = platform::readFile(requestFile);
    // A message or request that cannot be read gives no letter, just as when the two cannot be
    // joined, so the single message below serves all three cases.
    const auto letter = written && request ? providers::requestLetter(*written, bareName(requestFile), *request,
                                                                      "Запрос сертификата"_dos)
                                           : std::nullopt;
    if (!letter)
        wxf::wxfErrorMessage(formatText("Ошибка вставки файла %s"_dos, requestFile));
    return letter;
}

/// -1, after the message that ends every failure to make the letter.
int letterNotMade()
{
    wxf::wxfWinErrorMessage("Ошибка создания запроса на сертификат"_win);
    return -1;
}

/// Queues the letter with the request; non-zero after a message.
int sendRequest(const core::SimpleRecord& signature, const contracts::NameFields& fields,
                const std::string& requestFile, int signNumber)
{
    const auto letter = requestLetter(signature, fields, requestFile, signNumber);
    if (!letter)
        return letterNotMade();
    // The format is cp866, so the name is converted to match it.
    const std::string comment = formatText("Запрос на сертификат для %s"_dos, WIN2DOS(fields.commonName));
    const auto queued = account::queueDocument({}, *letter, kRequestLetterType, comment);
    if (!queued) {
        wxf::errMsg(queued.failure());
        // A letter that could not be written counts as not made and gets a second message and -1.
        // Other failures to queue return kLetterNotQueued, so the caller can tell the two apart.
        return queued.failure() == account::QueueFailure::NotWritten ? letterNotMade() : kLetterNotQueued;
    }
    wxf::wxfWinShowMessage("Запрос на сертификат создан."_win);
    return 0;
}

}  // namespace

int makeCertificateRequest(const core::SimpleRecord& signature, const WinText& password, int signNumber)
{
    const InstallationSettings settings = readInstallationSettings();
    contracts::NameFields start;
    start.commonName = DOS2WIN(signature.asString(contracts::kSignatureName));
    // A blank setting leaves the initial value of NameFields in place.
    if (core::notEmpty(settings.stateOrProvince))
        start.stateOrProvince = DOS2WIN(settings.stateOrProvince);
    if (core::notEmpty(settings.locality))
        start.locality = DOS2WIN(settings.locality);
    const auto fields = askFields(start);
    // Cancelling returns 0 like success, so 0 alone does not tell the caller that a request
    // exists.
    if (!fields)
        return 0;
    const std::string carrier = withSeparator(signature.asString(contracts::kKeyPath));

    // There are three destinations. With requestFile off, a counted file goes into the send
    // folder; with it on and a requestFolder given, into that folder; with it on and no folder,
    // into the file that the user names, held in chosen.
    std::string folder = account::getSendPath();
    std::optional<std::string> chosen;
    if (settings.requestFile && !settings.requestFolder.empty()) {
        folder = withSeparator(resolved(settings.requestFolder));
        if (!platform::createFolders(folder)) {
            wxf::wxfWinErrorMessage("Ошибка создания директории "_win + DOS2WIN(folder));
            return 0;
        }
    } else if (settings.requestFile) {
        const QString file = QFileDialog::getSaveFileName(ui::dialogParent(), "Сохранить запрос на сертификат", {}, {},
                                                          nullptr, QFileDialog::DontUseNativeDialog);
        if (file.isEmpty())
            return 0;
        chosen = platform::dosFromUtf8(file.toStdString());
    }

    // makeCountedFile learns from the callback only whether it succeeded, so the reason for a
    // failure is carried out in this variable.
    int code = 0;
    const auto write = [&](const std::string& path) {
        code = makeRequest(*fields, path, carrier, password);
        return code == 0;
    };
    const auto requestFile = chosen ? (write(*chosen) ? chosen : std::nullopt) : core::makeCountedFile(folder, write);
    // Must come before the test of requestFile. A non-zero code means that the request itself
    // failed, while an empty requestFile with code 0 means that no file name could be made, which
    // has its own message.
    if (code != 0)
        return code;
    if (!requestFile) {
        wxf::wxfErrorMessage("Ошибка создания имеи файла запроса на сертификат!"_dos);
        return 0;
    }

    if (settings.requestToClipboard) {
        // PEM text is ASCII, so Latin-1 carries it over unchanged.
        QGuiApplication::clipboard()->setText(QString::fromLatin1(platform::readFile(*requestFile).value_or("")));
        wxf::wxfWinShowMessage("Данные запроса сертификата скопированы в буфер обмена"_win);
    }
    // The program gets the file as one argument, and no shell sees either.
    if (!settings.requestProgram.empty())
        QProcess::startDetached(QString::fromStdString(platform::toUtf8(resolved(settings.requestProgram))),
                                {QString::fromStdString(platform::toUtf8(*requestFile))});
    // The letter is built from the file on disk, so this has to run before the removal below.
    if (settings.queueRequest)
        code = sendRequest(signature, *fields, *requestFile, signNumber);
    // The file stays only when the settings ask for one and the code is still 0. Otherwise it
    // merely served the steps above, and a failed queueing removes even a file that the user
    // named.
    if (!settings.requestFile || code != 0)
        platform::removeFile(*requestFile);
    // The -1 of letterNotMade has already been told to the user and becomes 0 here; a code of 0 or
    // more is passed on.
    return code < 0 ? 0 : code;
}

bool planKeyChange(core::SimpleRecord& signature, int signNumber)
{
    // From here on every way out but the last returns false with the signature's record unchanged.
    if (!ui::confirmed("Вы уверены в необходимости операции ?"))
        return false;
    const WinText name = DOS2WIN(signature.asString(contracts::kSignatureName));
    const auto key = providers::askKeyEntry(providers::KeyDialogMode::PasswordOnly, name);
    if (!key)
        return false;
    const std::string carrier = withSeparator(signature.asString(contracts::kKeyPath));
    // Checked before makeKey because the new key is made under the same password.
    // makePlannedRequest later opens the carrier's keys with that one password.
    if (checkKeyPassword(carrier, key->password) != 0) {
        wxf::wxfWinErrorMessage("Неправильный пароль"_win);
        return false;
    }
    // Made before anything is asked of the certificate, and left on the carrier if the rest fails: unused, it harms
    // nothing, and the current key goes on signing.
    const auto newKey = makeKey(false, carrier, key->password);
    if (newKey.code != 0)
        return false;

    // The two are joined without adding a separator, so the stored folder must already end in one.
    const std::string current = signature.asString(contracts::kCertPath) + signature.asString(contracts::kCertFile);
    int code = 0;
    const auto certificate = readCertificateFile(current, code);
    if (!certificate)
        return false;
    const platform::certs::NameRecord subject = certificate->record().subject;
    // The current certificate vouches for the new key, so it has to belong to this signature. One
    // that carries no name is let through.
    if (!subject.commonName.empty() && subject.commonName != name) {
        wxf::wxfWinErrorMessage(formatText("Сертификат выдан на другое имя: %s"_win, subject.commonName));
        return false;
    }
    // The fields start from the current certificate, except that the name is the signature's. The
    // organisation is not carried over: the form starts with the initial value of NameFields and
    // offers the payers' names.
    contracts::NameFields start{.stateOrProvince = subject.stateOrProvince,
                                .locality = subject.locality,
                                .organizationalUnit = subject.organizationalUnit,
                                .title = subject.title,
                                .commonName = name,
                                .email = subject.email};
    const auto fields = askFields(start);
    if (!fields)
        return false;

    // readCertificateFile was given the same variable. It is reset because the test after
    // makeCountedFile takes 0 to mean that the request did not fail.
    code = 0;
    const auto requestFile = core::makeCountedFile(account::getSendPath(), [&](const std::string& path) {
        code = makePlannedRequest(*fields, path, carrier, key->password, current, newKey.text);
        return code == 0;
    });
    if (!requestFile) {
        // With a non-zero code it was the request that failed, so the message about the file name
        // would mislead.
        if (code == 0)
            wxf::wxfErrorMessage("Ошибка создания имеи файла запроса на сертификат!"_dos);
        return false;
    }
    // Unlike makeCertificateRequest, any non-zero result counts as failure here, including -1: a
    // change of key whose request was not queued must not be recorded.
    if (sendRequest(signature, *fields, *requestFile, signNumber) != 0) {
        platform::removeFile(*requestFile);
        return false;
    }
    // This is the name that makeKey gave and that the request was made for. It goes into the
    // caller's record only; saving that record is left to the caller.
    signature.add("NewKey", newKey.text);
    return true;
}

}  // namespace sealalpha
