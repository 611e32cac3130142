/*
 * Checks the wizard's in-memory tables without pages: records go into the settings of a temporary
 * user, the module loads them, and the tests read the rows back through its tables. Current rows
 * matter throughout, because the account filter and the removal of a signature follow them. Keys
 * take a longer path, through a working copy that reaches the settings only when it is stored. The
 * value tests at the end need neither a user nor a module.
 */
#include "enrol/wizard/data_module.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <regex>

namespace enrolwizard {
namespace {

using testing::ElementsAre;

// UserFolder is a base and the module a member, so the user's folder is set up before the module
// is constructed and outlives it.
class DataModule : public testing::Test, protected test::UserFolder {
protected:
    // Calls for the same section accumulate: a second "Account" record is added beside the first
    // and does not replace it.
    static void addRecord(std::string_view section, std::initializer_list<core::SimplePair> pairs)
    {
        account::getZBR_INIT()->add(section).add(core::SimpleRecord(pairs));
    }

    // The name goes in as DOS text and is expected back in the Windows code page. Both payers get
    // the same INN, so Code is what ties accounts to their organisation.
    static void addPayer(std::string_view code, std::string_view dosName)
    {
        addRecord("SetPlat", {{"Code", std::string(code)}, {"NAME_PLAT", std::string(dosName)}, {"INN", "7701"}});
    }

    // Walks by index and leaves the current row alone. It sees just the rows that the filter in
    // force lets through, which is what the tests compare.
    static std::vector<std::string> accountsShown(const Tdm& module)
    {
        std::vector<std::string> shown;
        for (int line = 0; line < module.mdAcc.size(); ++line)
            shown.push_back(module.mdAcc.at(line).account.bytes());
        return shown;
    }

    Tdm module;
};

// All three have 20 digits. Digits 6 to 8 tell the currency: 810 in the first and third, 840 in
// the second.
constexpr char kRouble[] = "40702810900000000001";
constexpr char kDollar[] = "40702840900000000002";
constexpr char kSecond[] = "40702810900000000003";

TEST_F(DataModule, OffersTheConfiguredOrganisationsWithTheirTwentyDigitAccounts)
{
    addPayer("1", "Ромашка"_dos);
    addPayer("2", "Лютик"_dos);
    addRecord("Account", {{"Code", "1"}, {"ACC_PLAT", kRouble}});
    addRecord("Account", {{"Code", "1"}, {"ACC_PLAT", "4070281090000000001"}});    // 19 digits
    addRecord("Account", {{"Code", "1"}, {"ACC_PLAT", "407028109000000000011"}});  // 21 digits
    // The dollar account comes from a section of its own, yet must join the same list, after the
    // rouble one.
    addRecord("Account2", {{"Code", "1"}, {"ACC_PLAT", kDollar}});
    addRecord("Account", {{"Code", "2"}, {"ACC_PLAT", kSecond}});

    // Counting works straight from the settings, before anything is loaded.
    EXPECT_EQ(module.countSettingsOrganisations(), 2);
    ASSERT_TRUE(module.loadSettingsOrganisations());
    ASSERT_EQ(module.mdTO.size(), 2);
    EXPECT_EQ(module.mdTO.at(1).name, "Лютик"_win);
    EXPECT_EQ(module.mdTO.at(0).sign, 2);  // no status of the registry holds an 8

    // With the filter on, mdTA follows the current row of mdTO. That is the first organisation
    // after loading, so two accounts show.
    module.filterAccountsOfConfigured(true);
    ASSERT_EQ(module.mdTA.size(), 2);
    EXPECT_EQ(module.mdTA.at(0).acc.bytes(), kRouble);
    EXPECT_EQ(module.mdTA.at(1).acc.bytes(), kDollar);
    // Puts the account cursor on the second of two rows. The next organisation has one account, so
    // index 1 would lie outside the list; the cursor must come back to 0.
    module.mdTA.moveTo(1);
    module.mdTO.moveTo(1);
    ASSERT_EQ(module.mdTA.size(), 1);
    EXPECT_EQ(module.mdTA.currentIndex(), 0);
    EXPECT_EQ(module.mdTA.at(0).acc.bytes(), kSecond);
    module.filterAccountsOfConfigured(false);
    // Five records went in and the 19 and 21 digit ones were dropped, which leaves two accounts of
    // the first organisation and one of the second.
    EXPECT_EQ(module.mdTA.size(), 3);
}

TEST_F(DataModule, NeedsOneSignatureWhereTheRegistryHasAStatusWithAnEight)
{
    addPayer("1", "Ромашка"_dos);
    // The status is "28": it is enough that the text contains an 8, it need not equal it.
    addType({{"TYPE", "30"}, {"TNAME", "STATEMENT"}, {"STAT", "28"}});
    ASSERT_TRUE(module.loadSettingsOrganisations());
    EXPECT_EQ(module.mdTO.at(0).sign, 1);
}

TEST_F(DataModule, ChoosingAnotherOrganisationDropsTheAccountsOfTheFirst)
{
    addPayer("1", "Ромашка"_dos);
    addPayer("2", "Лютик"_dos);
    addRecord("Account", {{"Code", "1"}, {"ACC_PLAT", kRouble}});
    addRecord("Account", {{"Code", "2"}, {"ACC_PLAT", kSecond}});
    ASSERT_TRUE(module.loadSettingsOrganisations());

    // No moveTo() is needed here, as loading leaves the first organisation current.
    module.takeChosenOrganisation();
    module.mdTO.moveTo(1);
    module.takeChosenOrganisation();

    ASSERT_EQ(module.mdOrg.size(), 1);
    EXPECT_EQ(module.mdOrg.at(0).name, "Лютик"_win);
    module.filterAccountsOfOrganisation(true);
    EXPECT_THAT(accountsShown(module), ElementsAre(kSecond));
    // Without the filter the list is still one account long, so the first organisation's account
    // was removed and not merely hidden.
    module.filterAccountsOfOrganisation(false);
    EXPECT_THAT(accountsShown(module), ElementsAre(kSecond));
}

TEST_F(DataModule, SummarisesTheOrganisation)
{
    Organisation& organisation = module.editOrganisation();
    organisation.name = "ООО Ромашка"_win;
    organisation.telef = "123-45-67"_win;
    module.mdOrg.post();
    module.buildSummary();
    // Only two fields were filled, but the summary has its eight rows regardless. Positions are
    // fixed too: the telephone is row 5 whether or not the rows before it hold a value.
    ASSERT_EQ(module.mdAll.size(), 8);
    EXPECT_EQ(module.mdAll.at(0).name, "Наименование организации"_win);
    EXPECT_EQ(module.mdAll.at(0).value, "ООО Ромашка"_win);
    EXPECT_EQ(module.mdAll.at(5).name, "Телефон"_win);
    EXPECT_EQ(module.mdAll.at(5).value, "123-45-67"_win);
    EXPECT_EQ(module.mdAll.at(7).name, "Примечание"_win);
}

TEST_F(DataModule, RemovesASignatureWithItsRoleAndRequests)
{
    module.editOrganisation();
    module.mdOrg.post();
    const int first = module.addSignature("Иванов Иван Иванович"_win, "mespro\\ИвановИИ"_win, "слово"_win);
    const int second = module.addSignature("Петров Петр"_win, "mespro\\ПетровП"_win, {});
    ASSERT_NE(first, 0);
    // The uid must be a GUID in braces with upper-case hexadecimal digits, in groups of
    // 8-4-4-4-12.
    const std::string& uid = module.mdSign.at(0).uid.bytes();
    EXPECT_TRUE(
        std::regex_match(uid, std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})")))
        << uid;
    EXPECT_NE(module.mdSign.at(1).uid, module.mdSign.at(0).uid);
    module.addSignatureRole(first, 1, "Иванов Иван Иванович"_win, false);
    module.addSignatureRole(second, 2, "Петров Петр"_win, true);
    // The first signature gets two requests and the second gets one, so a removal that stopped at
    // the first match would leave a row behind.
    for (const int signId : {first, second, first}) {
        module.mdSert.append(
            {.pathReq = WinText::fromBytes("c0000" + std::to_string(signId) + ".req"), .signId = signId});
        module.mdSert.post();
    }

    // Removal starts from the current role: its signId leads to the signature and to the requests
    // that must go with it.
    module.mdSO.moveTo(0);
    module.removeCurrentSignature();

    ASSERT_EQ(module.mdSO.size(), 1);
    EXPECT_EQ(module.mdSO.at(0).signId, second);
    ASSERT_EQ(module.mdSign.size(), 1);
    EXPECT_EQ(module.mdSign.at(0).id, second);
    ASSERT_EQ(module.mdSert.size(), 1);
    EXPECT_TRUE(module.findCertificateRequest(second));
    EXPECT_FALSE(module.findCertificateRequest(first));

    // The remaining role became current by itself, so no moveTo() is needed before this call.
    module.removeCurrentSignature();
    module.removeCurrentSignature();  // nothing is left to remove
    EXPECT_TRUE(module.mdSO.empty());
    EXPECT_TRUE(module.mdSign.empty());
    EXPECT_TRUE(module.mdSert.empty());
}

TEST_F(DataModule, ReadsTheWorkingCopyOfTheKeysOncePerRun)
{
    addRecord("KeyMP", {{"IdentRSA", "Старый ключ"_dos}, {"StatRSA", "8"}});
    // The first call copies the section from the settings. Later calls must return this same
    // object, or a key added through the reference would be lost.
    core::SimpleSection& keys = module.workingKeys("KeyMP");
    keys.add(core::SimpleRecord{{"IdentRSA", "Новый ключ"_dos}, {"StatRSA", "0"}});

    // Back and Forward over the keys page ask for it again.
    EXPECT_EQ(&module.workingKeys("KeyMP"), &keys);
    EXPECT_EQ(module.workingKeys("KeyMP").getCount(), 2);
    // The working copy holds two keys while the settings still hold one: nothing is passed on
    // before storeWorkingKeys().
    EXPECT_EQ(account::getZBR_INIT()->section("KeyMP").getCount(), 1);

    ASSERT_TRUE(module.storeWorkingKeys());
    // Logs in again before looking, so the check covers what the next session will find.
    logIn();
    const core::SimpleSection& stored = account::getZBR_INIT()->section("KeyMP");
    ASSERT_EQ(stored.getCount(), 2);
    EXPECT_EQ(stored.at(1)->asString("IdentRSA"), "Новый ключ"_dos);
    // The default of -1 tells a stored 0 from a value that is absent.
    EXPECT_EQ(stored.at(1)->asInt("StatRSA", -1), 0);
}

TEST_F(DataModule, TellsWhichSignaturesOfTheOrganisationNoKeyWillGive)
{
    using enum RoleType;
    using Role = std::pair<std::string_view, RoleType>;
    // A signature is covered by a requested role or by a key in the settings, where StatRSA 8
    // covers the first, 4 the second and 2 neither. A request overrides the settings' key of the
    // same owner: with two needed, Иванов requested as First and his old key at 4, Second is
    // missing.
    const struct {
        int needed;
        std::vector<Role> requested;
        std::vector<std::pair<std::string_view, int>> settings;  ///< IdentRSA and StatRSA of the keys held already
        std::vector<RoleType> missing;
    } cases[] = {
        {1, {{"Иванов", First}}, {}, {}},
        {2, {{"Иванов", First}}, {}, {Second}},
        {2, {{"Иванов", First}, {"Петров", Second}}, {}, {}},
        {2, {{"Оператор", Operator}}, {}, {First, Second}},
        {2, {{"Иванов", First}}, {{"Петров", 4}}, {}},         // a key of the settings keeps the second
        {2, {{"Иванов", First}}, {{"Иванов", 4}}, {Second}},   // its request makes it the first instead
        {2, {{"Иванов", First}}, {{"Сидоров", 2}}, {Second}},  // an operator signs neither
        {1, {{"Оператор", Operator}}, {{"Петров", 8}}, {}},
    };
    for (const auto& [needed, requested, settings, missing] : cases) {
        // The cases share one user, so the keys of the case before have to go first.
        account::getZBR_INIT()->add("KeyMP").clear();
        for (const auto& [name, role] : settings)
            addRecord("KeyMP", {{"IdentRSA", platform::dosFromUtf8(name)}, {"StatRSA", std::to_string(role)}});
        // A new module for each case, because a module reads the keys of the settings just once
        // and would go on with those of the first case.
        Tdm wizard;
        // Called for its effect alone: it takes the settings' keys into the working copy.
        std::ignore = wizard.workingKeys("KeyMP");
        wizard.editOrganisation().sign = needed;
        wizard.mdOrg.post();
        for (const auto& [name, role] : requested) {
            const WinText owner = platform::winFromUtf8(name);
            wizard.addSignatureRole(wizard.addSignature(owner, {}, {}), static_cast<int>(role), owner, true);
        }
        EXPECT_EQ(wizard.signaturesWithoutKey(), missing)
            << needed << " " << requested.size() << " " << settings.size();
    }
}

TEST(DataModuleValues, TellsRoublesRolesAndDates)
{
    EXPECT_TRUE((Account{.account = WinText::fromBytes(kRouble)}.rur()));
    EXPECT_FALSE((Account{.account = WinText::fromBytes(kDollar)}.rur()));
    // Too short to have digits 6 to 8, so it counts as not in roubles.
    EXPECT_FALSE((Account{.account = "40702"_win}.rur()));
    EXPECT_EQ(roleTypeText(1), "Первая"_win);
    EXPECT_EQ(roleTypeText(2), "Вторая"_win);
    EXPECT_EQ(roleTypeText(3), "Оператора"_win);
    EXPECT_EQ(roleTypeText(0), "???"_win);

    // Dates are checked against the calendar, leap years included, and text left over after the
    // year is refused. The dots among blanks are an input mask that nobody filled in.
    const struct {
        std::string_view text;
        std::optional<Date> date;
    } dates[] = {
        {"01.02.2003", Date{1, 2, 2003}}, {"29.02.2024", Date{29, 2, 2024}},
        {"29.02.2023", std::nullopt},     {"", std::nullopt},
        {"  .  .    ", std::nullopt},     {"31.13.2000", std::nullopt},
        {"1.2.3x", std::nullopt},
    };
    for (const auto& [text, date] : dates)
        EXPECT_EQ(parseDate(text), date) << text;
    EXPECT_EQ(dateText(Date{1, 2, 2003}), "01.02.2003");
    // An absent date still gives a date here, while getFieldAsDosText() gives an empty text for
    // it.
    EXPECT_EQ(dateText(std::nullopt), "30.12.1899");
}

TEST(DataModuleValues, AssignsDosTextsAndRefusesWhatIsNoDate)
{
    WinText name = "прежнее"_win;
    setFieldFromDosText(name, "Иванов"_dos);
    EXPECT_EQ(name, "Иванов"_win);
    EXPECT_EQ(getFieldAsDosText(name), std::string("Иванов"_dos));

    // Each case starts from this date, which tells a refused text from a cleared field:
    // "31.02.2003" leaves 5 June 2007 in place, an empty text or a blank mask removes it.
    const Date held{5, 6, 2007};
    const struct {
        std::string_view text;
        std::optional<Date> after;
    } dates[] = {
        {"01.02.2003", Date{1, 2, 2003}},
        {"31.02.2003", held},  // refused: the field keeps its date
        {"когда-то", held},
        {"", std::nullopt},
        {"  .  .    ", std::nullopt},
    };
    for (const auto& [text, after] : dates) {
        std::optional<Date> field = held;
        setFieldFromDosText(field, text);
        EXPECT_EQ(field, after) << text;
    }
    EXPECT_EQ(getFieldAsDosText(std::optional<Date>(Date{1, 2, 2003})), "01.02.2003");
    EXPECT_EQ(getFieldAsDosText(std::optional<Date>()), "");
}

}  // namespace
}  // namespace enrolwizard
