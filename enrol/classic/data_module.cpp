#include "enrol/classic/data_module.h"

#include "account/user.h"
#include "contracts/carrier_key_module.h"
#include "enrol/classic/key_folder.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/unique_name.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

#include <algorithm>

namespace enrolclassic {

namespace carrier = contracts::carrier;

namespace {

template <class Signature>
Signature* carrierFunction(core::Export<Signature> contract)
{
    auto* function = core::getFunction(carrier::kModule, contract);
    if (!function)
        wxf::wxfErrorMessage(core::getDLLError());
    return function;
}

/// A secret does not outlive its use in this process's memory.
void forget(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

/// What a step of the request raises: its text is shown, and the request row goes.
struct RequestError {
    WinText text;
};

}  // namespace

bool Tdm::editOrganisation(bool isNew)
{
    if (isNew)
        mdOrg.append();
    else if (mdOrg.current())
        mdOrg.edit();
    else
        return false;

    OrgRow edited = *mdOrg.current();
    const int countBefore = edited.countSign;
    if (!dialogs_.editOrganisation(edited)) {
        mdOrg.cancel();
        return false;
    }
    OrgRow& row = *mdOrg.current();
    edited.id = row.id;
    row = edited;
    mdOrg.post();
    if (!isNew)
        offerSecondToFirst(row, countBefore);
    return true;
}

// An organisation that now signs with first signatures only may still have second ones; they are turned into first
// ones on the user's word, since a second signature it cannot use would stop its documents.
void Tdm::offerSecondToFirst(const OrgRow& row, int countBefore)
{
    if (row.countSign != kFirstSign || countBefore == kFirstSign)
        return;
    const auto isSecond = [&row](const LinkRow& link) { return link.orgId == row.id && link.sign == kSecondSign; };
    if (std::ranges::none_of(mdOU.allRows(), isSecond))
        return;
    if (!dialogs_.ask("Внимание !"_win, "Организация имеет вторые подписи, а ей устанавливается признак наличия одной "
                                        "подписи !/n Преобразовать все вторые подписи в первые ? "_win))
        return;
    for (int index = 0; index < mdOU.size(); ++index)
        if (isSecond(mdOU.at(index)))
            mdOU.at(index).sign = kFirstSign;
}

bool Tdm::confirmDeletion()
{
    return dialogs_.ask("Удаление"_win, "Удалить запись ?"_win);
}

DialogResult Tdm::newSignature()
{
    KeySource source{mdUser.current() ? mdUser.current()->keyFolder : std::string(kFloppyFolder), true};
    if (const DialogResult chosen = dialogs_.selectKeys(source); chosen != DialogResult::Ok)
        return chosen;
    keyFolder_ = source.folder;
    if (!source.createKey)
        return DialogResult::Ok;

    // The name and password come first, so that no key is made that the user then drops, and none lies on the
    // carrier without its password.
    std::optional<NewKey> key = dialogs_.makeKey();
    if (!key)
        return DialogResult::Cancel;
    auto* makeKey = carrierFunction(carrier::kMakeKeyPsw);
    const bool made = makeKey && makeKey(true, keyFolder_, key->password) == 0;
    if (!made) {
        forget(key->password);
        return DialogResult::Ok;
    }

    keyName_ = key->name;
    password_ = std::move(key->password);
    userId_ = mdUser.append({keyName_, keyFolder_}).id;
    mdUser.post();
    chooseRole();
    const DialogResult result = makeCertificateRequest();
    forget(password_);
    return result;
}

void Tdm::addSignature()
{
    const OrgRow* org = mdOrg.current();
    if (!org)
        return;
    std::vector<OfferedSignature> offered;
    for (const UserRow& user : mdUser.allRows())
        if (!linked(org->id, user.id))
            offered.push_back({user.name, user.id});

    const std::optional<AddChoice> choice = offered.empty() ? AddChoice{} : dialogs_.addSignature(offered);
    if (!choice)
        return;
    if (!choice->userId) {
        newSignature();
        return;
    }
    if (const UserRow* user = userById(*choice->userId)) {
        keyName_ = user->name;
        userId_ = user->id;
        chooseRole();
    }
}

void Tdm::chooseRole()
{
    const OrgRow* org = mdOrg.current();
    if (!org)
        return;
    if (org->countSign == kFirstSign) {
        role_ = kFirstSign;
    } else {
        // A signature whose role was not chosen is not linked: the bank would get a role it cannot read.
        const std::optional<int> role = dialogs_.chooseRole(keyName_, role_);
        if (!role)
            return;
        role_ = *role;
    }
    if (!linked(org->id, userId_)) {
        mdOU.append({org->id, userId_, role_, keyName_});
        mdOU.post();
    }
}

DialogResult Tdm::makeCertificateRequest()
{
    if (keyFolder_.empty()) {
        wxf::wxfWinErrorMessage("Директория ключей не определена"_win);
        return DialogResult::Cancel;
    }
    try {
        return makeRequestRow();
    } catch (const RequestError& error) {
        mdSert.cancel();
        wxf::wxfWinErrorMessage(error.text);
        return DialogResult::Cancel;
    }
}

DialogResult Tdm::makeRequestRow()
{
    SertRow& row = mdSert.append();
    row.fields.country = "RU"_win;
    if (const OrgRow* org = mdOrg.current())
        row.fields.organization = org->name;
    if (keyName_.empty())
        throw RequestError{"Имя ключа не определено"_win};
    row.fields.commonName = keyName_;

    const std::optional<std::string> path = core::makeAName(account::getSendPath());
    if (!path) {
        core::unlockAName(false);
        throw RequestError{"Ошибка создания файла запроса"_win};
    }
    core::unlockAName(true);
    row.pathReq = *path;

    const DialogResult result = dialogs_.requestCertificate(row.fields);
    auto* makeSert = result == DialogResult::Ok ? carrierFunction(carrier::kMakeSert) : nullptr;
    if (makeSert && makeSert(row.fields, row.pathReq, keyFolder_, password_) == 0) {
        row.userId = userId_;
        mdSert.post();
    } else {
        // A request that failed half-way is of no use to the bank.
        if (platform::isFile(row.pathReq))
            platform::removeFile(row.pathReq);
        mdSert.cancel();
    }
    return result;
}

void Tdm::removeSignature(int userId)
{
    const OrgRow* org = mdOrg.current();
    if (!org)
        return;
    const int orgId = org->id;
    mdOU.removeIf([orgId, userId](const LinkRow& link) { return link.orgId == orgId && link.userId == userId; });
}

std::vector<LinkRow> Tdm::linksOf(int orgId) const
{
    std::vector<LinkRow> links;
    std::ranges::copy_if(mdOU.allRows(), std::back_inserter(links),
                         [orgId](const LinkRow& link) { return link.orgId == orgId; });
    return links;
}

const UserRow* Tdm::userById(int userId) const
{
    const auto& users = mdUser.allRows();
    const auto found = std::ranges::find(users, userId, &UserRow::id);
    return found == users.end() ? nullptr : &*found;
}

const SertRow* Tdm::requestOf(int userId) const
{
    const auto& requests = mdSert.allRows();
    const auto found = std::ranges::find(requests, userId, &SertRow::userId);
    return found == requests.end() ? nullptr : &*found;
}

bool Tdm::linked(int orgId, int userId) const
{
    return std::ranges::any_of(
        mdOU.allRows(), [orgId, userId](const LinkRow& link) { return link.orgId == orgId && link.userId == userId; });
}

}  // namespace enrolclassic
