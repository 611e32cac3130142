#include "enrol/wizard/data_module.h"

#include "account/guid.h"
#include "account/user.h"
#include "contracts/crypto_module.h"
#include "crypto/providers/shared/task_settings.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

#include <charconv>
#include <set>

namespace enrolwizard {
namespace {

// The number of signatures the organisation's documents need: the registry's statuses say whether a second signature
// is ever asked for. The test is as loose as it has always been: a line with "STAT" and any "8" in it.
std::optional<int> signaturesRequired()
{
    const std::string path = account::remakePath(formatText("data\\users\\%s\\qtype.dat", account::getUserName()));
    const auto registry = platform::readFile(path);
    if (!registry) {
        wxf::wxfErrorMessage(formatText("Не удается открыть файл %s"_dos, path));
        return std::nullopt;
    }
    std::string_view rest = *registry;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (line.find("STAT") != std::string_view::npos && line.find('8') != std::string_view::npos)
            return 1;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return 2;
}

WinText settingsText(const core::SimpleRecord& record, std::string_view key)
{
    return DOS2WIN(record.asString(key));
}

std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<Date> parseDate(std::string_view text)
{
    const std::size_t first = text.find('.');
    const std::size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto day = number(text.substr(0, first));
    const auto month = number(text.substr(first + 1, second - first - 1));
    const auto year = number(text.substr(second + 1));
    if (!day || !month || !year || *month < 1 || *month > 12 || *year < 1 || *year > 9999 || *day < 1 ||
        *day > daysInMonth(*month, *year))
        return std::nullopt;
    return Date{*day, *month, *year};
}

std::string dateText(const std::optional<Date>& date)
{
    const Date shown = date.value_or(kNoDate);
    return formatText("%02d.%02d.%04d", shown.day, shown.month, shown.year);
}

void setFieldFromDosText(WinText& field, std::string_view text)
{
    field = DOS2WIN(text);
}

void setFieldFromDosText(std::optional<Date>& field, std::string_view text)
{
    if (text.find_first_not_of(" .") == std::string_view::npos)
        field.reset();
    else if (const auto date = parseDate(text))
        field = date;
}

std::string getFieldAsDosText(const WinText& field)
{
    return WIN2DOS(field);
}

std::string getFieldAsDosText(const std::optional<Date>& field)
{
    return field ? dateText(field) : std::string();
}

bool Account::rur() const
{
    constexpr std::size_t kCurrencyAt = 5;
    return account.bytes().substr(std::min(account.size(), kCurrencyAt), 3) == "810";
}

WinText roleTypeText(int type)
{
    switch (static_cast<RoleType>(type)) {
    case RoleType::First:
        return "Первая"_win;
    case RoleType::Second:
        return "Вторая"_win;
    case RoleType::Operator:
        return "Оператора"_win;
    }
    return "???"_win;
}

void Tdm::filterAccountsOfOrganisation(bool on)
{
    if (on)
        mdAcc.setFilter([this](const Account& row) { return row.orgId == orgId(); });
    else
        mdAcc.clearFilter();
}

void Tdm::filterRolesOfOrganisation(bool on)
{
    if (on)
        mdSO.setFilter([this](const SignatureRole& row) { return row.orgId == orgId(); });
    else
        mdSO.clearFilter();
}

void Tdm::filterAccountsOfConfigured(bool on)
{
    mdTO.unsubscribe(configuredFollower_);
    configuredFollower_ = 0;
    if (!on) {
        mdTA.clearFilter();
        return;
    }
    // The accounts follow the organisation, and start again at the first of its accounts.
    const auto follow = [this] {
        const ConfiguredOrganisation* organisation = mdTO.current();
        const int id = organisation ? organisation->id : 0;
        mdTA.setFilter([id](const ConfiguredAccount& row) { return row.id == id; });
        mdTA.first();
    };
    follow();
    configuredFollower_ = mdTO.subscribe([this, follow, shownFor = mdTO.current() ? mdTO.current()->id : 0]() mutable {
        const int id = mdTO.current() ? mdTO.current()->id : 0;
        if (id != shownFor) {
            shownFor = id;
            follow();
        }
    });
}

Organisation& Tdm::editOrganisation()
{
    return mdOrg.edit();
}

int Tdm::orgId() const
{
    const Organisation* organisation = mdOrg.current();
    return organisation ? organisation->id : 0;
}

int Tdm::countSettingsOrganisations()
{
    const core::SimpleSection* payers = providers::getSection("SetPlat");
    return payers ? payers->getCount() : 0;
}

bool Tdm::loadSettingsOrganisations()
{
    filterAccountsOfConfigured(false);
    mdTO.clear();
    mdTA.clear();
    const std::optional<int> signs = signaturesRequired();
    if (!signs)
        return false;
    const core::SimpleSection* payers = providers::getSection("SetPlat");
    const core::SimpleSection* roubleAccounts = providers::getSection("Account");
    const core::SimpleSection* currencyAccounts = providers::getSection("Account2");
    if (!payers || !roubleAccounts || !currencyAccounts)
        return true;
    constexpr std::size_t kAccountLength = 20;
    for (const core::SimpleRecord& payer : *payers) {
        ConfiguredOrganisation& organisation = mdTO.append({
            .name = settingsText(payer, "NAME_PLAT"),
            .inn = settingsText(payer, "INN"),
            .address = settingsText(payer, "ADDR_PLAT"),
            .fio1 = settingsText(payer, "First"),
            .fio2 = settingsText(payer, "Second"),
            .okpo = settingsText(payer, "PLAT_OKPO"),
            .kpp = settingsText(payer, "KPP"),
            .okato = settingsText(payer, "OKATO"),
            .mail = settingsText(payer, "Mail"),
            .telef = settingsText(payer, "Phone"),
            .fakc = settingsText(payer, "Fax"),
            .nameVal = settingsText(payer, "NAME_LAT"),
            .addressVal = settingsText(payer, "ADDR_LAT"),
            .sign = *signs,
        });
        const int id = organisation.id;
        mdTO.post();
        const std::string code = payer.asString("Code");
        for (const core::SimpleSection* accounts : {roubleAccounts, currencyAccounts}) {
            for (const core::SimpleRecord& account : *accounts) {
                const std::string number = account.asString("ACC_PLAT");
                if (account.asString("Code") == code && number.size() == kAccountLength) {
                    mdTA.append({.id = id, .acc = DOS2WIN(number)});
                    mdTA.post();
                }
            }
        }
    }
    mdTO.first();
    mdTA.first();
    return true;
}

void Tdm::takeChosenOrganisation()
{
    const ConfiguredOrganisation* chosen = mdTO.current();
    if (!chosen)
        return;
    Organisation& organisation = editOrganisation();
    organisation.name = chosen->name;
    organisation.inn = chosen->inn;
    organisation.address = chosen->address;
    organisation.fio1 = chosen->fio1;
    organisation.fio2 = chosen->fio2;
    organisation.nameVal = chosen->nameVal;
    organisation.addressVal = chosen->addressVal;
    organisation.telef = chosen->telef;
    organisation.fakc = chosen->fakc;
    organisation.email = chosen->mail;
    organisation.kpp = chosen->kpp;
    organisation.okpo = chosen->okpo;
    organisation.okato = chosen->okato;
    organisation.sign = chosen->sign;
    mdOrg.post();

    // The accounts of an organisation chosen before must not travel under this one's name.
    mdAcc.clear();
    const int id = orgId();
    for (const ConfiguredAccount& account : mdTA.allRows()) {
        if (account.id == chosen->id) {
            mdAcc.append({.account = account.acc, .orgId = id});
            mdAcc.post();
        }
    }
    mdAcc.first();
}

void Tdm::buildSummary()
{
    mdAll.clear();
    const Organisation* organisation = mdOrg.current();
    const Organisation none;
    const Organisation& shown = organisation ? *organisation : none;
    const std::pair<WinText, const WinText*> lines[] = {
        {"Наименование организации"_win, &shown.name},
        {"Юр.адрес"_win, &shown.address},
        {"Местонахождение"_win, &shown.dest},
        {"Документ о регистрации"_win, &shown.orgReg},
        {"EMail"_win, &shown.email},
        {"Телефон"_win, &shown.telef},
        {"Факс"_win, &shown.fakc},
        {"Примечание"_win, &shown.comment},
    };
    for (const auto& [name, value] : lines) {
        mdAll.append({name, *value});
        mdAll.post();
    }
    mdAll.first();
}

int Tdm::addSignature(const WinText& name, const WinText& directory, const WinText& blockWord)
{
    const auto guid = account::getGUID();
    if (!guid) {
        wxf::wxfWinErrorMessage("Ощибка получения идентификатора запроса"_win);  // the system's spelling
        return 0;
    }
    const int id =
        mdSign.append({.name = name, .dir = directory, .blockWord = blockWord, .uid = WinText::fromBytes(*guid)}).id;
    mdSign.post();
    return id;
}

void Tdm::addSignatureRole(int signId, int type, const WinText& name, bool add)
{
    mdSO.append({.signId = signId, .orgId = orgId(), .type = type, .name = name, .add = add});
    mdSO.post();
}

void Tdm::removeCurrentSignature()
{
    const SignatureRole* role = mdSO.current();
    if (!role)
        return;
    const int signId = role->signId;
    mdSO.removeCurrent();
    if (mdSign.locate([signId](const Signature& row) { return row.id == signId; }))
        mdSign.removeCurrent();
    mdSert.removeIf([signId](const CertificateRequest& row) { return row.signId == signId; });
}

bool Tdm::findCertificateRequest(int signId)
{
    return mdSert.locate([signId](const CertificateRequest& row) { return row.signId == signId; });
}

std::vector<RoleType> Tdm::signaturesWithoutKey() const
{
    const Organisation* organisation = mdOrg.current();
    if (!organisation)
        return {};
    std::set<int> held;
    std::set<WinText> requested;
    for (const SignatureRole& role : mdSO.allRows())
        if (role.orgId == organisation->id) {
            held.insert(role.type);
            requested.insert(role.name);
        }
    if (workingKeys_)
        for (int index = 0; index < workingKeys_->getCount(); ++index) {
            const core::SimpleRecord& key = *workingKeys_->at(index);
            if (requested.contains(DOS2WIN(key.asString(contracts::kSignatureName))))
                continue;  // the answer gives it the role of its request
            switch (static_cast<contracts::SignerRole>(key.asInt(contracts::kSignatureRole))) {
            case contracts::SignerRole::First:
                held.insert(static_cast<int>(RoleType::First));
                break;
            case contracts::SignerRole::Second:
                held.insert(static_cast<int>(RoleType::Second));
                break;
            default:
                break;
            }
        }
    std::vector<RoleType> missing;
    for (const RoleType role : {RoleType::First, RoleType::Second})
        if (static_cast<int>(role) <= organisation->sign && !held.contains(static_cast<int>(role)))
            missing.push_back(role);
    return missing;
}

core::SimpleSection& Tdm::workingKeys(std::string_view sectionName)
{
    if (!workingKeys_) {
        workingKeys_.emplace(sectionName);
        if (const core::SimpleSection* stored = providers::getSection(sectionName))
            providers::copySection(stored, &*workingKeys_);
    }
    return *workingKeys_;
}

const core::SimpleSection* Tdm::loadedWorkingKeys() const
{
    return workingKeys_ ? &*workingKeys_ : nullptr;
}

bool Tdm::storeWorkingKeys()
{
    if (!workingKeys_)
        return true;
    core::SimpleSection* stored = providers::getSection(workingKeys_->name());
    if (!stored)
        return false;
    const core::SimpleSection former = *stored;
    providers::copySection(&*workingKeys_, stored);
    if (providers::saveTask()) {
        formerKeys_ = former;
        return true;
    }
    *stored = former;
    return false;
}

bool Tdm::restoreStoredKeys()
{
    if (!formerKeys_ || !workingKeys_)
        return true;
    core::SimpleSection* stored = providers::getSection(workingKeys_->name());
    if (!stored)
        return false;
    *stored = std::move(*formerKeys_);
    formerKeys_.reset();
    return providers::saveTask();
}

}  // namespace enrolwizard
