/*
 * Turns the data module's tables into one registration message, packs it with the request files
 * into a letter and queues that letter. sendRegistrationRequest() fixes the order: message,
 * request files, letter, storing the keys, queueing, and a step that fails ends the run with
 * false. Signatures and roles both reach their certificate request through the signature id. The
 * message takes its text in the Windows code page, while paths and the queue comment are turned to
 * the DOS one.
 */
#include "enrol/wizard/registration_request.h"

#include "account/queued_document.h"
#include "account/user.h"
#include "crypto/providers/shared/registration_request.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace enrolwizard {
namespace {

using providers::LetterAttachment;
using providers::MessageOrganisation;
using providers::MessageSignature;

constexpr std::string_view kMessageEntry = "letter.msg";

std::string storedPath(const WinText& path)
{
    return WIN2DOS(path);
}

/// The request's name as the message and the letter carry it: in the Windows code page, like the path it comes from,
/// so that a reader finds the letter's entry under the name that the message gives.
std::string fileNameOf(const WinText& path)
{
    return core::getFileName(path.bytes());
}

// Takes the first row with this signature id. The user has already been told when the result is
// null, so callers just give up. The pointer leads into the table's rows and is meant for use
// before mdSert changes.
const CertificateRequest* requestOf(const Tdm& module, int signId)
{
    for (const CertificateRequest& request : module.mdSert.allRows())
        if (request.signId == signId)
            return &request;
    wxf::wxfWinErrorMessage("Не найден запрос на серитфикат !"_win);  // the system's spelling
    return nullptr;
}

std::string requestType(WizardMode mode)
{
    switch (mode) {
    case WizardMode::NewKeys:
        return "CHANGE_CIPHER_SYSTEM";
    case WizardMode::NewOrganisation:
        return "NEW_REGISTRATION_REQ";
    // Both certificate modes leave the switch for the shared type below; in the queue it is
    // registrationComment() that tells them apart.
    case WizardMode::CertificateRequest:
    case WizardMode::ScheduledKeyChange:
        break;
    }
    return "ADD_CERTIFICATE_REQ";
}

WinText unixLogin()
{
    const core::TaskINI* settings = account::getZBR_INIT();
    // The placeholder stands for absent settings as well as for an empty SetMod section, so the
    // message is still built without a login.
    if (!settings || settings->section("SetMod").empty())
        return "???"_win;
    return DOS2WIN(settings->record("SetMod").asString("Login"));
}

std::optional<MessageOrganisation> organisationOf(const Tdm& module, const Organisation& organisation)
{
    MessageOrganisation written{
        .fullName = organisation.name,
        .signCount = organisation.sign,
        .juridicalAddress = organisation.address,
        .destination = organisation.dest,
        .orgReg = organisation.orgReg,
        .phone = organisation.telef,
        .fax = organisation.fakc,
        .mail = organisation.email,
        .comment = organisation.comment,
    };
    // The message has room for one account per organisation: the first row that belongs to it
    // wins, and with no such row the field keeps its initial value.
    for (const Account& account : module.mdAcc.allRows()) {
        if (account.orgId == organisation.id) {
            written.account = account.account;
            break;
        }
    }
    for (const SignatureRole& role : module.mdSO.allRows()) {
        if (role.orgId != organisation.id)
            continue;
        // One role without a request discards the whole organisation, and through
        // registrationRequestXml() the whole message, so no role goes out without its file name.
        const CertificateRequest* request = requestOf(module, role.signId);
        if (!request)
            return std::nullopt;
        written.roles.push_back({.num = role.type, .fileName = fileNameOf(request->pathReq)});
    }
    return written;
}

/// The request files in table order; nothing, after a message, when one cannot be read.
std::optional<std::vector<LetterAttachment>> requestFiles(const Tdm& module, WinText& names)
{
    std::vector<LetterAttachment> files;
    for (const CertificateRequest& request : module.mdSert.allRows()) {
        const std::string path = storedPath(request.pathReq);
        auto bytes = platform::readFile(account::remakePath(path));
        if (!bytes) {
            wxf::wxfErrorMessage(formatText("Ошибка вставки файла %s"_dos, path));
            return std::nullopt;
        }
        // `names` is appended to, so the caller passes it empty. Testing `files` before the push
        // leaves the first name without a separator: requests A and B give "A и B". After a
        // failure it may hold only part of the names.
        if (!files.empty())
            names += " и "_win;
        names += request.commonName;
        files.push_back({fileNameOf(request.pathReq), std::move(*bytes)});
    }
    return files;
}

}  // namespace

std::optional<std::string> registrationRequestXml(const Tdm& module, WizardMode mode)
{
    providers::RegistrationMessage message{.type = requestType(mode), .login = unixLogin()};
    // Each entry joins two rows: the identifier, name and block word come from the signature, the
    // job and passport details from its request.
    for (const Signature& signature : module.mdSign.allRows()) {
        const CertificateRequest* request = requestOf(module, signature.id);
        if (!request)
            return std::nullopt;
        message.signatures.push_back(MessageSignature{
            .uid = signature.uid,
            .uniqueName = signature.name,
            .fileName = fileNameOf(request->pathReq),
            .blockWord = signature.blockWord,
            .job = request->title,
            .subUnitCode = request->mSerya,
            .passportNumber = request->mNumber,
            .issued = request->mVidan,
            .issueDate = WinText::fromBytes(dateText(request->mDataVid)),
            .note = request->mPrim,
        });
    }
    for (const Organisation& organisation : module.mdOrg.allRows()) {
        auto written = organisationOf(module, organisation);
        if (!written)
            return std::nullopt;
        message.organisations.push_back(std::move(*written));
    }
    return providers::registrationMessageXml(message);
}

std::string registrationComment(WizardMode mode, const WinText& names)
{
    switch (mode) {
    case WizardMode::NewKeys:
        return "Запрос на смену системы шифрования"_dos;
    case WizardMode::CertificateRequest:
        // The pattern is in the DOS code page and the names are in the Windows one, so they are
        // converted before they are put in.
        return formatText("Запрос сертификата %s"_dos, WIN2DOS(names));
    case WizardMode::NewOrganisation:
        return "Запрос подключения новой организации"_dos;
    case WizardMode::ScheduledKeyChange:
        return formatText("Плановая смена сертификата %s"_dos, WIN2DOS(names));
    }
    // Reached only by a value outside the four modes, since each of them returns above.
    return {};
}

bool sendRegistrationRequest(Tdm& module, WizardMode mode)
{
    // Everything that can fail without touching the settings comes first, so the returns before
    // the keys are stored have nothing to undo.
    const auto message = registrationRequestXml(module, mode);
    if (!message)
        return false;
    WinText names;
    const auto requests = requestFiles(module, names);
    if (!requests)
        return false;
    const auto letter = providers::registrationLetter(*message, *requests, "Запрос вход в систему"_dos);
    if (!letter) {
        // The request files were read whole, so only the encoder can have refused; the message is its first entry.
        wxf::wxfErrorMessage(formatText("Ошибка вставки файла %s"_dos, kMessageEntry));
        return false;
    }
    // The answers to a request can be installed only where the settings know its keys, so they are stored before the
    // letter is queued; the keys themselves are on their carriers already.
    if (!module.storeWorkingKeys()) {
        wxf::errMsg(wxf::ErrorText::WriteDisk);
        return false;
    }
    // `names` was filled by requestFiles() above, so the comment lists the requests in the order
    // of the attachments.
    const auto queued = account::queueDocument({}, *letter, kRegistrationLetterType, registrationComment(mode, names));
    if (!queued) {
        wxf::errMsg(queued.failure());
        // The keys were stored ahead of the queueing, so a letter that was not queued calls for
        // the earlier ones to be put back.
        module.restoreStoredKeys();
        return false;
    }
    return true;
}

}  // namespace enrolwizard
