/*
 * Keeps the list of keys, the organisation's signature rows, their certificate requests and the
 * working copy of the key section in step while keys are made, chosen or removed. show() has to
 * run first: it learns the section's name, which the record lookups use, and fills the list.
 * Making and choosing a key then take the same road: ask for the owner, let the certificate module
 * work on the carrier, add the rows, have the user edit the request, write its file. Cancelling
 * the edit takes the added rows back. Forward is open while there is at least one role row.
 */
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

// Counted in bytes of the encoded name; a longer name is cut, not refused.
constexpr std::size_t kLongestOrganisation = 64;

/// Enough for every owner's keys of an installation; past it, something other than keys fills the folders.
constexpr int kKeyFolderAttempts = 1000;

const WinText& libraryMissing()
{
    static const WinText text = "Ошибка загрузки DLL кодирования"_win;
    return text;
}

// Null when the function cannot be had, so callers test the result before they ask the user for
// anything or touch a carrier.
template <class Signature>
Signature* certificateFunction(core::Export<Signature> contract)
{
    return core::getFunction(contracts::kCertificateModule, contract);
}

// An empty path stays empty, since a lone backslash would mean the root of the drive. C:\KEYS
// becomes C:\KEYS\, while a path that ends in either kind of slash is left as it is.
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

WinText organisationName(const Tdm& module)
{
    const Organisation* organisation = module.mdOrg.current();
    return organisation
               ? WinText::fromBytes(std::string_view(organisation->name.bytes()).substr(0, kLongestOrganisation))
               : WinText();
}

// Two are assumed without a current organisation, which leaves the choice of role open in show().
int signaturesOfOrganisation(const Tdm& module)
{
    const Organisation* organisation = module.mdOrg.current();
    return organisation ? organisation->sign : 2;
}

contracts::NameFields subjectOf(const CertificateRequest& request)
{
    return {request.country, request.sp,    request.locality,   request.org,
            request.orgUnit, request.title, request.commonName, request.email};
}

// The parts are joined with nothing between them, so the stored folder has to end with a
// separator.
std::string currentCertificateOf(const core::SimpleRecord& record)
{
    return record.asString(contracts::kCertPath) + record.asString(contracts::kCertFile);
}

/// The folders of a new key: the first one after the owner's name that holds no carrier yet, as the user confirms or
/// changes them.
std::optional<providers::KeyFolders> askNewKeyFolders(const WinText& name,
                                                      decltype(contracts::kCheckKeyLibrary)::Function& checkCarrier)
{
    const std::string shortName = WIN2DOS(shortKeyName(name));
    const std::string proposed = account::remakePath("mespro\\" + shortName);
    int number = 0;
    std::string keyFolder = proposed;
    // Only the answer that no carrier is there makes a folder free; any other code, an error
    // included, counts as taken. If ИвановИП and ИвановИП1 are taken, the third check tries
    // ИвановИП2.
    while (checkCarrier(keyFolder) != static_cast<int>(CertCode::NoCarrier)) {
        // The limit counts the plain name too: it and the numbers 1 to 999 make 1000 folders
        // checked before giving up.
        if (++number == kKeyFolderAttempts) {
            wxf::wxfWinErrorMessage("Не найден свободный каталог для нового ключа"_win);
            return std::nullopt;
        }
        keyFolder = proposed + std::to_string(number);
    }
    return providers::chooseKeyDirs(
        std::nullopt, {keyFolder, proposed + std::to_string(number) + "\\cert\\"},
        {.floppySubfolders = floppySubfolders(), .subFolder = shortName, .namesCertificateFolder = false});
}

// Reads the five fields that storePassport() writes; the names in the two must stay the same, or a
// key chosen later comes up without its passport data.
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
bool makeRequestFile(Tdm& data, int signId,
                     const std::function<int(const contracts::NameFields&, const std::string&)>& make)
{
    if (!data.findCertificateRequest(signId))
        return false;
    const contracts::NameFields subject = subjectOf(*data.mdSert.current());
    // Tells two failures apart. If the callback never ran, no file name was found and the message
    // below is shown; if it ran and the module refused, no message is added here.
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
    // Makes the signature's request current again, because removeCurrent() and edit() below act on
    // the current row.
    data.findCertificateRequest(signId);
    if (!path) {
        // Only the request row goes; the signature and its role stay.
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
Signature* requestFunction(Tdm& data, core::Export<Signature> contract, int signId)
{
    auto* function = certificateFunction(contract);
    if (!function) {
        wxf::wxfErrorMessage(core::getDLLError());
        // The null returned after this tells the caller to skip the file; the request has already
        // been dealt with.
        if (data.findCertificateRequest(signId))
            data.mdSert.removeCurrent();
    }
    return function;
}

}  // namespace

// The numbers are those the settings keep. None and a number that no case names both end as
// NoRole.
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

// "Иванов Иван Петрович" gives "ИвановИП", and a name of one word comes back whole. A leading
// blank would leave the surname empty; createKey() strips outer blanks before the name gets here.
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
        // After the last word this is npos, and the next search from npos finds nothing, which
        // ends the loop. Searching for a non-blank first also lets several blanks stand between
        // words.
        at = name.find(' ', at);
    }
    return WinText::fromBytes(folder);
}

// With the installation in C:\BANK\, the path C:\BANK\mespro\ИвановИП is kept as mespro\ИвановИП.
// The prefix is compared byte for byte, so a path spelled in other letter case is kept in full.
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
    Tdm& data = module_;
    enableForward(false);
    setStatus({});
    // Set before updateForward(), which goes by the role rows that mdSO holds; hide() lifts the
    // filter again.
    data.filterRolesOfOrganisation(true);
    updateForward();

    // An organisation that needs one signature has only first ones; so has a scheduled change, which keeps the roles.
    roleChoiceEnabled_ = signaturesOfOrganisation(data) != 1 && mode != WizardMode::ScheduledKeyChange;
    // The role picked at an earlier showing would otherwise still be given to new signatures while
    // the choice is disabled.
    if (!roleChoiceEnabled_)
        role_ = kFirstRole;
    items_.clear();
    selected_ = -1;
    mayChoose_ = false;

    auto* sectionName = core::getFunction(contracts::kCertificateModule, contracts::kGetSectionKey);
    // The list was emptied above, so the page shows the message and no keys from an earlier
    // showing.
    if (!sectionName) {
        setStatus(libraryMissing());
        changed();
        return;
    }
    section_ = sectionName();
    for (const core::SimpleRecord& record : data.workingKeys(section_)) {
        const int signerRole = record.asInt(contracts::kSignatureRole);
        // Such a key has no current certificate for a scheduled change to start from.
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
    module_.filterRolesOfOrganisation(false);
}

void SignatureKeys::select(int item)
{
    // An index outside the list becomes -1, so that chooseKey() needs to test only for a negative
    // one.
    selected_ = item >= 0 && item < static_cast<int>(items_.size()) ? item : -1;
    updateChoice();
    changed();
}

void SignatureKeys::createKey()
{
    // Both functions are looked up before the dialogs, so the user does not fill them in for a
    // module that cannot make the key.
    auto* makeKey = certificateFunction(contracts::kMakeCarrierKey);
    auto* checkCarrier = certificateFunction(contracts::kCheckKeyLibrary);
    if (!makeKey || !checkCarrier) {
        setStatus(libraryMissing());
        return;
    }
    const auto owner = askKeyOwner({}, KeyOwnerForm::NewKey);
    if (!owner)
        return;
    // Outer blanks are dropped before the comparison, or the same name could be entered twice.
    const WinText name = withoutOuterBlanks(owner->name);
    // The name is what ties a list item, a role row and a settings record together; with two
    // alike, lookups and removals would hit the first one found.
    if (listed(name)) {
        wxf::wxfWinErrorMessage("Дублирование имени ключа"_win);
        return;
    }
    const auto folders = askNewKeyFolders(name, *checkCarrier);
    if (folders) {
        // Passes true for a folder that holds no carrier yet; openChosenKey() passes false to make
        // a key beside an existing one. The text returned names the key and goes into its request.
        const auto made = makeKey(true, folders->carrier, owner->password);
        if (made.code == 0)
            addNewKey(name, *owner, *folders, made.text);
    }
    setStatus({});
    updateForward();
    mayChoose_ = false;
    changed();
}

void SignatureKeys::addNewKey(const WinText& name, const KeyOwner& owner, const providers::KeyFolders& folders,
                              std::string_view keyName)
{
    Tdm& data = module_;
    const int signId = data.addSignature(name, DOS2WIN(folders.carrier), owner.blockWord);
    // Zero means that no signature was added, so there is nothing to take back.
    if (signId == 0)
        return;
    // The role is an index from 0 and the type counts from 1, so the first radio button gives type
    // 1. The false marks a key made in this run, which removeKey() reads back from the row's add
    // field.
    data.addSignatureRole(signId, role_ + 1, name, false);
    items_.push_back({name, KeyImage::NoRole});
    core::SimpleRecord& record = keys()->add();
    record.add(contracts::kSignatureName, WIN2DOS(name));
    record.add(contracts::kCertPath, relativeToInstallation(folders.certificates));
    record.add(contracts::kCertFile, "");
    record.add("CertBank", "");
    record.add(contracts::kKeyPath, relativeToInstallation(withBackslash(folders.carrier)));
    // Role 0 stands for a key without a certificate; openChosenKey() asks for certificate
    // information only when it is not 0.
    record.add(contracts::kSignatureRole, "0");

    PassportData passport;
    if (!editCertificateRequest(data, signId, {.organization = organisationName(data), .commonName = name}, false,
                                passport)) {
        // Undoes the steps above in all their places: the signature rows, the settings record and
        // the list item. A record left behind would offer a key that the user gave up.
        data.removeCurrentSignature();
        removeKeyRecord(name);
        removeItem(name);
        return;
    }
    // When the function is missing or the file cannot be made, the key and its signature stay and
    // only the request is dropped.
    if (auto* makeRequest = requestFunction(data, contracts::kMakeCert, signId))
        makeRequestFile(data, signId, [&](const contracts::NameFields& subject, const std::string& file) {
            return makeRequest(subject, file, folders.carrier, owner.password, keyName);
        });
    // Stored whether or not the request was made. The record is looked up again because the dialog
    // may have changed the working copy since it was added.
    storePassport(*keyRecord(name), passport);
}

void SignatureKeys::chooseKey()
{
    if (selected_ < 0)
        return;
    const WinText name = items_[selected_].name;
    const core::SimpleRecord* found = keyRecord(name);
    if (!found)
        return;
    const auto owner = askKeyOwner(name, KeyOwnerForm::Password);
    if (!owner)
        return;
    // The dialogs change the working copy's records, so the values are taken now.
    const core::SimpleRecord record = *found;
    // Everything that needs the carrier is done first and adds no rows, so a wrong password or a
    // failing carrier leaves the lists as they were.
    if (const auto opened = openChosenKey(record, owner->password))
        addChosenKey(name, *owner, record, *opened);
    updateForward();
    updateChoice();
    changed();
}

std::optional<SignatureKeys::OpenedKey> SignatureKeys::openChosenKey(const core::SimpleRecord& record,
                                                                     const WinText& password) const
{
    const std::string keyFolder = record.asString(contracts::kKeyPath);
    const bool scheduled = mode_ == WizardMode::ScheduledKeyChange;
    const bool certified = record.asInt(contracts::kSignatureRole) != 0;
    auto* checkPassword = certificateFunction(contracts::kCheckKeyPassword);
    auto* makeKey = certificateFunction(contracts::kMakeCarrierKey);
    auto* certificateInfo = certificateFunction(contracts::kGetCertInfo);
    // Asks only for the functions that this key needs: outside a scheduled change, a key without a
    // role gets by with the password check alone.
    if (!checkPassword || (scheduled && !makeKey) || (certified && !certificateInfo)) {
        wxf::wxfWinErrorMessage(libraryMissing());
        return std::nullopt;
    }
    const int checked = checkPassword(keyFolder, password);
    // Only a missing carrier is explained here; any other code but 0 ends the choice without a
    // message from this method.
    if (checked == static_cast<int>(CertCode::NoCarrier))
        wxf::wxfWinErrorMessage("Ошибка инициализации библиотеки.\nВозможно неисправен ключевой носитель."_win);
    if (checked != 0)
        return std::nullopt;

    // The organisation's name is the starting value for a key without a certificate; for a
    // certified one the subject is handed to certificateInfo below.
    OpenedKey opened{.subject = {.organization = organisationName(module_)}};
    if (scheduled) {
        const auto made = makeKey(false, keyFolder, password);
        if (made.code != 0)
            return std::nullopt;
        opened.newKey = made.text;
    }
    if (certified && certificateInfo(currentCertificateOf(record), keyFolder, opened.subject) != 0) {
        wxf::wxfWinErrorMessage("Ошибка получения информации о текущем сертификате"_win);
        return std::nullopt;
    }
    return opened;
}

void SignatureKeys::addChosenKey(const WinText& name, const KeyOwner& owner, const core::SimpleRecord& record,
                                 OpenedKey opened)
{
    Tdm& data = module_;
    const std::string keyFolder = record.asString(contracts::kKeyPath);
    const int signId = data.addSignature(name, DOS2WIN(keyFolder), owner.blockWord);
    if (signId == 0)
        return;
    // The true marks a key taken from the settings, so that removeKey() keeps its record.
    data.addSignatureRole(signId, role_ + 1, name, true);
    // Replaces a name that came from the certificate, so the request carries the one under which
    // the key is listed.
    opened.subject.commonName = name;
    PassportData passport = passportOf(record);
    if (!editCertificateRequest(data, signId, opened.subject, true, passport)) {
        // The settings record is left alone, as it was there before the key was chosen;
        // addNewKey() has to remove its own.
        data.removeCurrentSignature();
        return;
    }
    storePassport(*keyRecord(name), passport);
    mayChoose_ = false;
    if (mode_ != WizardMode::ScheduledKeyChange) {
        if (auto* makeRequest = requestFunction(data, contracts::kMakeCert, signId))
            makeRequestFile(data, signId, [&](const contracts::NameFields& subject, const std::string& file) {
                return makeRequest(subject, file, keyFolder, owner.password, record.asString("KeyFile"));
            });
        return;
    }
    // A scheduled change needs a request that names both the current certificate and the new key,
    // where the ordinary one names just the key file.
    auto* makePlanned = requestFunction(data, contracts::kMakeCertPlan, signId);
    const bool made =
        makePlanned &&
        makeRequestFile(data, signId, [&](const contracts::NameFields& subject, const std::string& file) {
            return makePlanned(subject, file, keyFolder, owner.password, currentCertificateOf(record), opened.newKey);
        });
    // Written only once the request file exists, so a failed request does not leave the record
    // pointing to a new key that nobody asked to certify.
    if (made)
        keyRecord(name)->add("NewKey", opened.newKey);
}

void SignatureKeys::removeKey()
{
    Tdm& data = module_;
    const SignatureRole* role = data.mdSO.current();
    // Name and origin are copied now, because the row they come from goes with
    // removeCurrentSignature().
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
    enableForward(!module_.mdSO.empty());
}

// Has to follow each change of the selection or the role rows. A key with a role row of its name
// cannot be chosen again until that row is removed.
void SignatureKeys::updateChoice()
{
    if (selected_ < 0 || selected_ >= static_cast<int>(items_.size())) {
        selected_ = -1;
        mayChoose_ = false;
        return;
    }
    const WinText& name = items_[selected_].name;
    const int roles = module_.mdSO.size();
    mayChoose_ = true;
    for (int index = 0; index < roles; ++index)
        if (module_.mdSO.at(index).name == name)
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
    // Keeps the selection on the same key as the items move up: with 3 selected, removing 1 leaves
    // 2, and removing 3 leaves none. Done before the erase, which invalidates the iterator.
    if (selected_ == item - items_.begin())
        selected_ = -1;
    else if (selected_ > item - items_.begin())
        --selected_;
    items_.erase(item);
}

core::SimpleSection* SignatureKeys::keys()
{
    return &module_.workingKeys(section_);
}

// The records keep names in the DOS encoding, so the name is converted before comparing. The
// result is null when no record has it.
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
            // del() works on the section's current record, hence the move first. The loop ends at
            // once, as the deletion shifts the indexes after it; a name that is not found changes
            // nothing.
            section.goTo(index);
            section.del();
            return;
        }
}

}  // namespace enrolwizard
