/*
 * Opens one answer file and turns it into the rows that the certificate window and the quick view
 * show. Loading fills the certificate list from the answer's letter, or with one fixed row for a
 * bank certificate, and for a new organisation also extracts the settings file. The later calls
 * work on the list's current row: they open the answer again by its path, extract the chosen entry
 * into a temporary file and hand that file to the certificate module. Between calls the object
 * keeps the tables, the extracted settings, the authorities' temporary files and the user's
 * consent to the origin.
 */
#include "enrol/reply/certificate_answer.h"

#include "account/user.h"
#include "enrol/reply/answer_file.h"
#include "enrol/reply/module_calls.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/taskfile/simple_task.h"

namespace enrolreply {
namespace {

// Built on first use and then shared by the three calls that extract certificates from the answer.
const WinText& cannotExtract()
{
    static const WinText text = "Не удалось извлечь сертификат."_win;
    return text;
}

}  // namespace

CertificateAnswer::CertificateAnswer(std::string path, WindowMode mode)
    : path_(std::move(path)), mode_(mode), settings_(account::getUserPath())
{}

void CertificateAnswer::load(bool withHelp)
{
    AnswerFile answer(path_);
    if (!answer)
        return;
    if (withHelp)
        helpPage_ = answer.read(kHelpEntry).value_or("");

    // Such an answer is listed without reading a letter: its single certificate sits under a fixed
    // entry name, so the row is made here and loading ends.
    if (mode_ == WindowMode::BankCertificate) {
        certificates.append({.name = "Сертификат банка"_win, .file = std::string(kBankEntry), .role = 0});
        certificates.post();
        return;
    }
    loadLetter(answer);
    if (mode_ == WindowMode::NewOrganisation)
        loadOrganisation(answer);
}

void CertificateAnswer::loadLetter(AnswerFile& answer)
{
    const auto letter = answer.read(kLetterEntry);
    if (!letter) {
        wxf::wxfWinErrorMessage("Ошибка чтения приложенных серитфикатов"_win);  // the system's spelling
        return;
    }
    // The letter is parsed as a task file in memory. Each filled SIGN record becomes one row, and
    // a letter that cannot be parsed leaves the list empty without a message.
    core::SimpleTask task;
    if (core::MemoryDevice text{std::string(*letter)}; !task.read(text))
        return;
    for (const core::SimpleRecord& listed : task.section("SIGN")) {
        if (listed.empty())  // a bare section line lists nothing
            continue;
        certificates.append({.name = DOS2WIN(listed.asString("NAME")),
                             .file = listed.asString("FILE"),
                             .role = roleOf(listed.asInt("TYPE"))});
        certificates.post();
    }
}

void CertificateAnswer::loadOrganisation(AnswerFile& answer)
{
    if (settings_.path().empty() || answer.extract(kSettingsEntry, settings_.path()) != enrol::Extraction::Extracted) {
        wxf::wxfWinErrorMessage("Ошибка чтения информации о организации"_win);
        return;
    }
    // Set as soon as the file is extracted, before it is parsed: settingsFile() gives the path
    // even when there is no SetPlat section to name the organisation.
    hasSettings_ = true;
    core::SimpleTask settings;
    if (!settings.readFile(settings_.path()) || !settings.has("SetPlat"))
        return;
    const core::SimpleRecord& payer = settings.record("SetPlat");
    organisation.append({.name = DOS2WIN(payer.asString("NAME_PLAT")), .inn = payer.asString("INN")});
    organisation.post();
}

bool CertificateAnswer::originAccepted()
{
    // Only a Yes is remembered. After a No the flag stays false, so the next attempt to install
    // asks again.
    if (!originAccepted_)
        originAccepted_ = acceptOrigin(origin_);
    return originAccepted_;
}

bool CertificateAnswer::describeSelected()
{
    // Cleared before anything can fail, so that a failed reading leaves an empty list and not the
    // fields of the certificate selected before.
    fields.clear();
    const CertificateRow* selected = certificates.current();
    if (!selected)
        return false;
    AnswerFile answer(path_);
    if (!answer)
        return false;
    const auto file = answer.extractTemporary(selected->file);
    if (!file) {
        wxf::wxfWinErrorMessage(cannotExtract());
        return false;
    }
    auto* describe = certificateModule(contracts::kGetCertFields);
    if (!describe)
        return false;
    // The module fills a local list, and rows are made from it only after it returned 0; whatever
    // it wrote before an error is dropped.
    std::vector<contracts::CertificateField> read;
    if (describe(file->path(), read) != 0)
        return false;
    for (contracts::CertificateField& field : read) {
        fields.append({std::move(field.name), std::move(field.value), std::move(field.description)});
        fields.post();
    }
    fields.first();
    return true;
}

void CertificateAnswer::viewSelected()
{
    const CertificateRow* selected = certificates.current();
    if (!selected)
        return;
    AnswerFile answer(path_);
    if (!answer)
        return;
    const auto file = answer.extractTemporary(selected->file);
    if (!file)
        return wxf::wxfWinErrorMessage(cannotExtract());
    showCertificate(file->path());
}

std::vector<ExtractedAuthority> CertificateAnswer::extractAuthorities()
{
    // Drops the temporary files of the previous call, so paths returned by it must no longer be
    // used.
    authorities_.clear();
    AnswerFile answer(path_);
    if (!answer)
        return {};
    std::vector<ExtractedAuthority> extracted;
    for (const std::string& entry : answer.authorityEntries()) {
        auto file = answer.extractTemporary(entry);
        // A later authority that cannot be extracted only shortens the list: of three entries with
        // the second unreadable, the first alone is returned. If the first one fails, the list is
        // empty and the check below tells the user.
        if (!file)
            break;
        extracted.push_back({entry, file->path()});
        // Moved only after its path was taken, since the pointer is null afterwards. Holding it in
        // the member keeps the file for the caller.
        authorities_.push_back(std::move(file));
    }
    if (extracted.empty() || extracted.front().entry != kAuthorityEntry) {
        wxf::wxfWinErrorMessage(cannotExtract());
        authorities_.clear();
        return {};
    }
    return extracted;
}

void showCertificate(std::string_view file)
{
    if (auto* show = certificateModule(contracts::kShowCert))
        show(file);
}

}  // namespace enrolreply
