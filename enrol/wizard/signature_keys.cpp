#include "enrol/wizard/signature_keys.h"

#include "account/user.h"
#include "contracts/certificate_module.h"
#include "contracts/crypto_module.h"
#include "crypto/providers/shared/dialogs/key_folders_dialog.h"
#include "enrol/wizard/certificate_request_dialog.h"
#include "enrol/wizard/data_module.h"
#include "enrol/wizard/key_owner_dialog.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

#include <algorithm>

namespace enrolwizard {
namespace {

using contracts::CertCode;

constexpr std::size_t kLongestOrganisation = 64;

/// Enough for every owner's keys of an installation; past it, something other than keys fills the folders.
constexpr int kKeyFolderAttempts = 1000;

const WinText& libraryMissing()
{
    static const WinText text = "Ошибка загрузки DLL кодирования"_win;
    return text;
}

template <class Signature>
Signature* certificateFunction(core::Export<Signature> contract)
{
    return core::getFunction(contracts::kCertificateModule, contract);
}

std::string withBackslash(std::string path)
{
    if (!path.empty() && !path.ends_with('\\') && !path.ends_with('/'))
        path += '\\';
    return path;
}

/// LDIR of the installation's DATA\mespro.ini: a floppy keeps each owner's keys in a folder of their own.
bool floppySubfolders()
{
    const auto settings = core::readTask(account::remakePath("DATA\\mespro.ini"));
    return settings.record("MESPRO").asString("LDIR") == "YES";
}

WinText organisationName()
{
    const Organisation* organisation = dm()->mdOrg.current();
    return organisation
               ? WinText::fromBytes(std::string_view(organisation->name.bytes()).substr(0, kLongestOrganisation))
               : WinText();
}

int signaturesOfOrganisation()
{
    const Organisation* organisation = dm()->mdOrg.current();
    return organisation ? organisation->sign : 2;
}

contracts::NameFields subjectOf(const CertificateRequest& request)
{
    return {request.country, request.sp,    request.locality,   request.org,
            request.orgUnit, request.title, request.commonName, request.email};
}

PassportData passportOf(const core::SimpleRecord& record)
{
    return {record.asString("PNum"), record.asString("PVidan"), record.asString("PDate"), record.asString("PCod"),
            record.asString("Prim")};
}

void storePassport(core::SimpleRecord& record, const PassportData& passport)
{
    record.add("PNum", passport.number);
    record.add("PVidan", passport.issuedBy);
    record.add("PDate", passport.issueDate);
    record.add("PCod", passport.departmentCode);
    record.add("Prim", passport.note);
}

/// Has the module write the request of the signature's record into a new file of the send folder, which becomes the
/// record's; a request that cannot be made leaves the signature without one. False when it was not made.
bool makeRequestFile(int signId, const std::function<int(const contracts::NameFields&, const std::string&)>& make)
{
    Tdm& data = *dm();
    if (!data.findCertificateRequest(signId))
        return false;
    const contracts::NameFields subject = subjectOf(*data.mdSert.current());
    bool named = false;
    const auto path = core::makeCountedFile(account::getSendPath(), [&](const std::string& file) {
        named = true;
        if (make(subject, file) == 0)
            return true;
        platform::removeFile(file);  // the module may have begun it
        return false;
    });
    if (!named)
        wxf::wxfWinErrorMessage("Ошибка создания файла запроса сертификата"_win);
    data.findCertificateRequest(signId);
    if (!path) {
        data.mdSert.removeCurrent();
        return false;
    }
    data.mdSert.edit().pathReq = DOS2WIN(*path);
    data.mdSert.post();
    return true;
}

/// The request's functions when the module has them; without, the module's error is shown and the prepared request
/// goes, as no file can ever be made for it.
template <class Signature>
Signature* requestFunction(core::Export<Signature> contract, int signId)
{
    auto* function = certificateFunction(contract);
    if (!function) {
        wxf::wxfErrorMessage(core::getDLLError());
        if (dm()->findCertificateRequest(signId))
            dm()->mdSert.removeCurrent();
    }
    return function;
}

}  // namespace

KeyImage keyImageOf(int signerRole)
{
    switch (static_cast<contracts::SignerRole>(signerRole)) {
    case contracts::SignerRole::First:
        return KeyImage::First;
    case contracts::SignerRole::Second:
        return KeyImage::Second;
    case contracts::SignerRole::Operator:
        return KeyImage::Operator;
    case contracts::SignerRole::None:
        break;
    }
    return KeyImage::NoRole;
}

WinText shortKeyName(const WinText& ownerName)
{
    const std::string& name = ownerName.bytes();
    const std::size_t blank = name.find(' ');
    if (blank == std::string::npos)
        return ownerName;
    std::string folder = name.substr(0, blank);
    std::size_t at = blank;
    for (int initial = 0; initial < 2; ++initial) {
        at = name.find_first_not_of(' ', at);
        if (at == std::string::npos)
            break;
        folder += name[at];
        at = name.find(' ', at);
    }
    return WinText::fromBytes(folder);
}

std::string relativeToInstallation(std::string_view path)
{
    const std::string installation = account::remakePath("");
    if (!installation.empty() && path.starts_with(installation))
        return std::string(path.substr(installation.size()));
    return std::string(path);
}

void SignatureKeys::show(WizardMode mode)
{
    mode_ = mode;
    Tdm& data = *dm();
    enableForward(false);
    setStatus({});
    data.filterRolesOfOrganisation(true);
    updateForward();

    // An organisation that needs one signature has only first ones; so has a scheduled change, which keeps the roles.
    roleChoiceEnabled_ = signaturesOfOrganisation() != 1 && mode != WizardMode::ScheduledKeyChange;
    if (!roleChoiceEnabled_)
        role_ = kFirstRole;
    items_.clear();
    selected_ = -1;
    mayChoose_ = false;

    auto* sectionName = core::getFunction(contracts::kCertificateModule, contracts::kGetSectionKey);
    if (!sectionName) {
        setStatus(libraryMissing());
        changed();
        return;
    }
    section_ = sectionName();
    for (const core::SimpleRecord& record : data.workingKeys(section_)) {
        const int signerRole = record.asInt(contracts::kSignatureRole);
        if (mode == WizardMode::ScheduledKeyChange && signerRole == 0)
            continue;
        items_.push_back({DOS2WIN(record.asString(contracts::kSignatureName)), keyImageOf(signerRole)});
    }
    // The keys made in this run are in the working copy already, unless a scheduled change hides keys without roles.
    for (const SignatureRole& role : data.mdSO.allRows())
        if (!role.add && !listed(role.name))
            items_.push_back({role.name, KeyImage::NoRole});
    changed();
}

void SignatureKeys::hide()
{
    dm()->filterRolesOfOrganisation(false);
}

void SignatureKeys::select(int item)
{
    selected_ = item >= 0 && item < static_cast<int>(items_.size()) ? item : -1;
    updateChoice();
    changed();
}

void SignatureKeys::createKey()
{
    Tdm& data = *dm();
    auto* makeKey = certificateFunction(contracts::kMakeCarrierKey);
    auto* checkCarrier = certificateFunction(contracts::kCheckKeyLibrary);
    if (!makeKey || !checkCarrier) {
        setStatus(libraryMissing());
        return;
    }
    const auto owner = askKeyOwner({}, KeyOwnerForm::NewKey);
    if (!owner)
        return;
    const WinText name = withoutOuterBlanks(owner->name);
    if (listed(name)) {
        wxf::wxfWinErrorMessage("Дублирование имени ключа"_win);
        return;
    }

    // The first folder after the owner's name that holds no carrier yet.
    const std::string shortName = WIN2DOS(shortKeyName(name));
    const std::string proposed = account::remakePath("mespro\\" + shortName);
    int number = 0;
    std::string keyFolder = proposed;
    while (checkCarrier(keyFolder) != static_cast<int>(CertCode::NoCarrier)) {
        if (++number == kKeyFolderAttempts)
            return;
        keyFolder = proposed + std::to_string(number);
    }
    const std::string certificates = proposed + std::to_string(number) + "\\cert\\";
    const auto chosen = providers::chooseKeyDirs(
        std::nullopt, {keyFolder, certificates},
        {.floppySubfolders = floppySubfolders(), .subFolder = shortName, .namesCertificateFolder = false});
    if (!chosen)
        return;

    const auto made = makeKey(true, chosen->carrier, owner->password);
    if (made.code == 0) {
        if (const int signId = data.addSignature(name, DOS2WIN(chosen->carrier), owner->blockWord)) {
            data.addSignatureRole(signId, role_ + 1, name, false);
            items_.push_back({name, KeyImage::NoRole});
            core::SimpleRecord& record = keys()->add();
            record.add(contracts::kSignatureName, WIN2DOS(name));
            record.add("CertPath", relativeToInstallation(chosen->certificates));
            record.add("CertFile", "");
            record.add("CertBank", "");
            record.add("KeyPath", relativeToInstallation(withBackslash(chosen->carrier)));
            record.add(contracts::kSignatureRole, "0");

            PassportData passport;
            if (!editCertificateRequest(signId, {.organization = organisationName(), .commonName = name}, false,
                                        passport)) {
                data.removeCurrentSignature();
                removeKeyRecord(name);
                removeItem(name);
            } else if (auto* makeRequest = requestFunction(contracts::kMakeCert, signId)) {
                makeRequestFile(signId, [&](const contracts::NameFields& subject, const std::string& file) {
                    return makeRequest(subject, file, chosen->carrier, owner->password);
                });
                storePassport(*keyRecord(name), passport);
            } else {
                storePassport(*keyRecord(name), passport);
            }
        }
    }
    setStatus({});
    updateForward();
    mayChoose_ = false;
    changed();
}

void SignatureKeys::chooseKey()
{
    if (selected_ < 0)
        return;
    Tdm& data = *dm();
    const WinText name = items_[selected_].name;
    const core::SimpleRecord* found = keyRecord(name);
    if (!found)
        return;
    const auto owner = askKeyOwner(name, KeyOwnerForm::Password);
    if (!owner)
        return;
    // The dialogs may change the working copy's records, so the values are taken now.
    const core::SimpleRecord record = *found;
    const std::string keyFolder = record.asString("KeyPath");
    const std::string currentCertificate = record.asString("CertPath") + record.asString("CertFile");
    PassportData passport = passportOf(record);
    const bool scheduled = mode_ == WizardMode::ScheduledKeyChange;

    auto* checkPassword = certificateFunction(contracts::kCheckKeyPassword);
    auto* makeKey = certificateFunction(contracts::kMakeCarrierKey);
    auto* certificateInfo = certificateFunction(contracts::kGetCertInfo);
    if (!checkPassword || (scheduled && !makeKey) ||
        (record.asInt(contracts::kSignatureRole) != 0 && !certificateInfo)) {
        wxf::wxfWinErrorMessage(libraryMissing());
        return;
    }
    const int checked = checkPassword(keyFolder, owner->password);
    if (checked == static_cast<int>(CertCode::NoCarrier))
        wxf::wxfWinErrorMessage("Ошибка инициализации библиотеки.\nВозможно неисправен ключевой носитель."_win);
    if (checked != 0)
        return;

    std::string newKey;
    if (scheduled) {
        const auto made = makeKey(false, keyFolder, owner->password);
        if (made.code != 0)
            return;
        newKey = made.text;
    }

    contracts::NameFields subject{.organization = organisationName()};
    if (record.asInt(contracts::kSignatureRole) != 0 && certificateInfo(currentCertificate, keyFolder, subject) != 0) {
        wxf::wxfWinErrorMessage("Ошибка получения информации о текущем сертификате"_win);
        return;
    }

    const int signId = data.addSignature(name, DOS2WIN(keyFolder), owner->blockWord);
    if (signId != 0) {
        data.addSignatureRole(signId, role_ + 1, name, true);
        subject.commonName = name;
        if (!editCertificateRequest(signId, subject, true, passport)) {
            data.removeCurrentSignature();
        } else {
            storePassport(*keyRecord(name), passport);
            if (scheduled) {
                if (auto* makePlanned = requestFunction(contracts::kMakeCertPlan, signId)) {
                    const bool made =
                        makeRequestFile(signId, [&](const contracts::NameFields& fields, const std::string& file) {
                            return makePlanned(fields, file, keyFolder, owner->password, currentCertificate, newKey);
                        });
                    if (made)
                        keyRecord(name)->add("NewKey", newKey);
                }
            } else if (auto* makeRequest = requestFunction(contracts::kMakeCert, signId)) {
                makeRequestFile(signId, [&](const contracts::NameFields& fields, const std::string& file) {
                    return makeRequest(fields, file, keyFolder, owner->password);
                });
            }
            mayChoose_ = false;
        }
    }
    updateForward();
    updateChoice();
    changed();
}

void SignatureKeys::removeKey()
{
    Tdm& data = *dm();
    const SignatureRole* role = data.mdSO.current();
    const WinText name = role ? role->name : WinText();
    const bool madeInThisRun = role && !role->add;
    data.removeCurrentSignature();
    setStatus({});
    updateForward();
    // A key made in this run goes from the working copy as well; a chosen one stays in the settings.
    if (madeInThisRun && listed(name)) {
        removeKeyRecord(name);
        removeItem(name);
    }
    updateChoice();
    changed();
}

void SignatureKeys::updateForward()
{
    enableForward(!dm()->mdSO.empty());
}

void SignatureKeys::updateChoice()
{
    if (selected_ < 0 || selected_ >= static_cast<int>(items_.size())) {
        selected_ = -1;
        mayChoose_ = false;
        return;
    }
    const WinText& name = items_[selected_].name;
    const int roles = dm()->mdSO.size();
    mayChoose_ = true;
    for (int index = 0; index < roles; ++index)
        if (dm()->mdSO.at(index).name == name)
            mayChoose_ = false;
}

bool SignatureKeys::listed(const WinText& name) const
{
    return std::ranges::any_of(items_, [&name](const KeyListItem& item) { return item.name == name; });
}

void SignatureKeys::removeItem(const WinText& name)
{
    const auto item = std::ranges::find(items_, name, &KeyListItem::name);
    if (item == items_.end())
        return;
    if (selected_ == item - items_.begin())
        selected_ = -1;
    else if (selected_ > item - items_.begin())
        --selected_;
    items_.erase(item);
}

core::SimpleSection* SignatureKeys::keys()
{
    return &dm()->workingKeys(section_);
}

core::SimpleRecord* SignatureKeys::keyRecord(const WinText& name)
{
    const std::string ident = WIN2DOS(name);
    for (int index = 0; index < keys()->getCount(); ++index)
        if (core::SimpleRecord* record = keys()->get(index); record->asString(contracts::kSignatureName) == ident)
            return record;
    return nullptr;
}

void SignatureKeys::removeKeyRecord(const WinText& name)
{
    const std::string ident = WIN2DOS(name);
    core::SimpleSection& section = *keys();
    for (int index = 0; index < section.getCount(); ++index)
        if (section.get(index)->asString(contracts::kSignatureName) == ident) {
            section.goTo(index);
            section.del();
            return;
        }
}

}  // namespace enrolwizard
