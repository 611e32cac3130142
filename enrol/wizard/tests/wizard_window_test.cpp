/*
 * Runs the wizard window through its routes, refusals, cancelling and repeated sending, with the
 * keys and printing pages replaced so that no key is made and no form is printed. The replacement
 * keys page fills the shared data module and writes a request file, which the sending page then
 * needs; the replacement printing callback records the number of copies. Tests press keys or click
 * as a user would, and where a modal window is expected they queue its answers first. The last
 * tests check the window size and the help pages on their own.
 */
#include "enrol/wizard/wizard_window.h"

#include "account/user.h"
#include "contracts/registration_wizard.h"
#include "enrol/wizard/accounts_page.h"
#include "enrol/wizard/data_module.h"
#include "enrol/wizard/help_pages.h"
#include "enrol/wizard/help_window.h"
#include "enrol/wizard/launcher.h"
#include "enrol/wizard/sending_pages.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "tests/support/qt/windows.h"
#include "tests/support/user/user_folder.h"
#include "view/host.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextBrowser>

#include <gmock/gmock.h>

namespace enrolwizard {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

/// Stands for the keys page: on its first show the run gets one signature with its role and request.
class KeysStandIn final : public TfrParent {
public:
    // The page keeps a reference, so the module must outlive the window that holds the page.
    explicit KeysStandIn(Tdm& module) : module_(module) {}

    Outcome onShow() override
    {
        Tdm& module = module_;
        // A second visit finds the signature already there and adds nothing, so going back and
        // forward makes no duplicates.
        if (module.mdSign.empty()) {
            const std::string request = account::getSendPath() + "c09999.req";
            EXPECT_TRUE(platform::writeFile(request, "-----BEGIN CERTIFICATE REQUEST-----\n"));
            // The id given by append ties the role and the request below to this signature.
            const int id = module.mdSign.append({.name = "Иванов Иван"_win, .uid = "{1}"_win}).id;
            module.mdSign.post();
            module.addSignatureRole(id, 1, "Иванов Иван"_win, false);
            // The path was built as DOS text, while the module holds Windows text.
            module.mdSert.append({.pathReq = DOS2WIN(request), .commonName = "Иванов Иван"_win, .signId = id});
            module.mdSert.post();
        }
        // The page remains on show after filling the data; the user still has to go Forward.
        return Outcome::Stay;
    }
    [[nodiscard]] QString helpPage() const override { return helpPageName(PageKind::Keys, mode()); }

private:
    Tdm& module_;
};

// Fixture whose page table is the wizard's own except for two entries. A test passes the table to
// each window it opens, or to runWizard.
class WizardWindow : public testing::Test, protected ::test::UserFolder {
protected:
    WizardWindow()
    {
        wxf::setMainModule("frontdesk.dll");
        pages[kKeysStep] = makePage<KeysStandIn>;
        // The callback writes into the fixture, which outlives the windows opened by its tests.
        pages[kPrintingStep] = [this](Tdm&, WizardMode) {
            return std::make_unique<TfrStep9>([this](int copies) { printed.push_back(copies); });
        };
    }

    /// Payers "Организация 1" to "Организация N" in the settings, each with one rouble account.
    static void configure(int organisations)
    {
        // Both sections are emptied first, so a later call replaces the earlier payers, and zero
        // leaves no organisation at all.
        core::TaskINI& settings = *account::getZBR_INIT();
        settings.add("SetPlat").clear();
        settings.add("Account").clear();
        // Number 2 gives INN "7702" and account "40702810900000000002". The account prefix has 19
        // digits, so numbers above 9 would make the account longer than 20.
        for (int number = 1; number <= organisations; ++number) {
            const std::string code = std::to_string(number);
            settings.add("SetPlat").add(core::SimpleRecord{{"Code", code},
                                                           {"NAME_PLAT", "Организация "_dos + code},
                                                           {"INN", "770" + code},
                                                           {"ADDR_PLAT", "Москва"_dos},
                                                           {"Phone", "1234"}});
            settings.add("Account").add(core::SimpleRecord{{"Code", code}, {"ACC_PLAT", "4070281090000000000" + code}});
        }
    }

    template <class Widget>
    static Widget& input(TfMain& window, const char* name)
    {
        auto* found = window.findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    /// Does on each page what the user must, and goes Forward until the wizard ends; gives the steps shown.
    std::vector<int> walk(WizardMode mode, const QString& screenshots = {})
    {
        // A fresh module for each walk keeps the data of one wizard out of the next.
        Tdm module;
        TfMain window(module, pages);
        window.setUpForMode(mode);
        ::test::showActive(window);
        std::vector<int> route;
        // The limit ends a walk that is stuck on a page; the longest expected route takes 8 turns.
        // The result check after the loop then fails.
        for (int moves = 0; window.isVisible() && moves < 20; ++moves) {
            route.push_back(window.step());
            if (!screenshots.isEmpty())
                ::test::saveScreenshot(window, QString("%1-%2").arg(screenshots).arg(window.step()));
            switch (window.step()) {
            case kDetailsStep:
                // An empty name means a new organisation. A configured payer brings its name,
                // address and phone from the settings, and these must not be overwritten.
                if (input<QLineEdit>(window, "DBEdit1").text().isEmpty()) {
                    input<QLineEdit>(window, "DBEdit1").setText("ООО \"Ромашка & Ко\"");
                    input<QPlainTextEdit>(window, "DBMemo1").setPlainText("Москва, ул. Ленина, 1");
                    input<QLineEdit>(window, "DBEdit7").setText("+7 495 123-45-67");
                }
                // The settings written by configure have no values for these two fields, so they
                // are filled in for old and new organisations alike.
                input<QLineEdit>(window, "DBEdit2").setText("Москва, ул. Тверская, 2");
                input<QPlainTextEdit>(window, "DBMemo3").setPlainText("Свидетельство 77 N 0001");
                break;
            case kAccountsStep:
                // Configured organisations come with an account, so one is added only when the
                // list is empty.
                if (module.mdAcc.empty()) {
                    EXPECT_EQ(addAccount(module, "40702 810 9 00000000001"), std::nullopt);
                }
                break;
            case kSendingStep:
                ::test::clickButton(window, "Создать запрос на регистрацию");
                // Skips the key press below, which would otherwise ask the printing page to finish
                // before its forms are printed.
                continue;  // it moves on by itself
            case kPrintingStep: {
                ::test::ModalScript script;
                // Queued before the click, because the preview opens during it and must be closed
                // for the walk to go on.
                script.then([](QWidget& preview) { preview.close(); });
                ::test::clickButton(window, "Печать бланков регистрации");
                ::test::showActive(window);
                break;
            }
            default:
                break;
            }
            ::test::pressKey(Qt::Key_F3);
            // There may be no current page once the wizard has ended. A status text is the page's
            // reason for refusing, reported here so that a stalled walk explains itself.
            if (window.currentPage() && !window.currentPage()->status().isEmpty())
                ADD_FAILURE() << window.currentPage()->status();
        }
        // Escape would also hide the window and end the loop, so the result tells finishing from
        // cancelling.
        EXPECT_EQ(window.result(), QDialog::Accepted);
        return route;
    }

    StepPages pages = wizardPages();
    std::vector<int> printed;
};

TEST_F(WizardWindow, TakesTheRouteOfEachWizard)
{
    // One organisation goes straight on from the introduction, while three lead through the choice
    // at step 10. A new organisation takes the same route whatever the settings already hold.
    const struct {
        WizardMode mode;
        int organisations;
        std::vector<int> route;
    } wizards[] = {
        {WizardMode::NewKeys, 1, {1, 2, 3, 6, 7, 8, 9}},
        {WizardMode::NewKeys, 3, {1, 10, 2, 3, 6, 7, 8, 9}},
        {WizardMode::CertificateRequest, 1, {1, 6, 7, 8, 9}},
        {WizardMode::CertificateRequest, 3, {1, 10, 6, 7, 8, 9}},
        {WizardMode::NewOrganisation, 0, {1, 2, 3, 6, 7, 8, 9}},
        {WizardMode::NewOrganisation, 3, {1, 2, 3, 6, 7, 8, 9}},
        {WizardMode::ScheduledKeyChange, 1, {1, 6, 7, 8, 9}},
        {WizardMode::ScheduledKeyChange, 3, {1, 10, 6, 7, 8, 9}},
    };
    for (const auto& [mode, organisations, route] : wizards) {
        configure(organisations);
        EXPECT_THAT(walk(mode, QString("wizard-mode%1-%2").arg(static_cast<int>(mode)).arg(organisations)),
                    ElementsAreArray(route))
            << static_cast<int>(mode) << " with " << organisations;
    }
    // The eight walks share one user folder and one fixture, so their letters and print runs add
    // up to eight of each. The 2 is the number of copies the page offers when nobody changes it.
    EXPECT_THAT(columnOf("TYPE"), ElementsAre("264", "264", "264", "264", "264", "264", "264", "264"));
    EXPECT_THAT(printed, ElementsAre(2, 2, 2, 2, 2, 2, 2, 2));
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(WizardWindow, GoesBackAndForwardPastTheStepsWithoutAPage)
{
    configure(1);
    Tdm module;
    for (const WizardMode mode : {WizardMode::NewKeys, WizardMode::CertificateRequest}) {
        TfMain window(module, pages);
        window.setUpForMode(mode);
        ::test::showActive(window);
        ::test::pressKey(Qt::Key_F2);  // Back is disabled on the first step
        EXPECT_EQ(window.step(), 1);
        ::test::pressKey(Qt::Key_F3);
        if (mode == WizardMode::NewKeys) {
            ASSERT_EQ(window.step(), 2);
            // The fields that configure leaves without a value; the rest comes from the settings.
            input<QLineEdit>(window, "DBEdit2").setText("Тверь");
            input<QPlainTextEdit>(window, "DBMemo3").setPlainText("Свидетельство");
            ::test::pressKey(Qt::Key_F3);
            ::test::pressKey(Qt::Key_F3);
            // No page has the numbers 4 and 5, so Forward from 3 lands on 6 and Back from 6
            // returns to 3.
            ASSERT_EQ(window.step(), 6);
            ::test::pressKey(Qt::Key_F2);
            EXPECT_EQ(window.step(), 3);
            ::test::pressKey(Qt::Key_F3);
        }
        ASSERT_EQ(window.step(), 6);
        EXPECT_EQ(window.helpPane().documentTitle(), "Проверка реквизитов");
        ::test::pressKey(Qt::Key_F2);
        // Without the details and accounts steps, the summary is reached straight from the
        // introduction, and Back must return there.
        EXPECT_EQ(window.step(), mode == WizardMode::NewKeys ? 3 : 1);
        ::test::pressKey(Qt::Key_Escape);
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(WizardWindow, SaysWhatKeepsAPageFromMovingOn)
{
    // Nothing is configured here, so a certificate request has no organisation to work for and is
    // refused on the first page.
    Tdm module;
    TfMain window(module, pages);
    window.setUpForMode(WizardMode::CertificateRequest);
    ::test::showActive(window);
    window.forward();
    EXPECT_EQ(window.step(), 1);
    EXPECT_EQ(window.currentPage()->status(), "Нет ни одной организации !");
    EXPECT_TRUE(window.findChild<QLabel*>("Panel1")->isVisible());
    ::test::saveScreenshot(window, "wizard-no-organisation");

    // The same window is set up again for another mode and starts from the introduction, so one
    // move forward gives step 2.
    window.setUpForMode(WizardMode::NewOrganisation);
    window.forward();
    ASSERT_EQ(window.step(), 2);
    // Everything but the phone is filled in, so the refusal must name the phone and put the focus
    // on its field.
    input<QLineEdit>(window, "DBEdit1").setText("Ромашка");
    input<QPlainTextEdit>(window, "DBMemo1").setPlainText("Москва");
    input<QLineEdit>(window, "DBEdit2").setText("Москва");
    input<QPlainTextEdit>(window, "DBMemo3").setPlainText("Свидетельство");
    window.forward();
    EXPECT_EQ(window.step(), 2);
    EXPECT_EQ(window.currentPage()->status(), "Введите контактный тедефон организации");
    EXPECT_EQ(QApplication::focusWidget(), &input<QLineEdit>(window, "DBEdit7"));
    ::test::saveScreenshot(window, "wizard-details-refused");

    input<QLineEdit>(window, "DBEdit7").setText("1234");
    window.forward();
    ASSERT_EQ(window.step(), 3);
    window.forward();
    EXPECT_EQ(window.step(), 3);
    EXPECT_EQ(window.currentPage()->status(), "Необходимо ввести хотя бы один счет");
    // Typing goes to the focused field. These are 19 digits, one short, so the first click is
    // refused. The number and the focus must survive that, because the "2" typed next completes it
    // to 20 digits.
    input<QLineEdit>(window, "meAcc").setFocus();
    ::test::typeText("4070284090000000000");
    ::test::clickButton(window, "Добавить");
    EXPECT_EQ(window.currentPage()->status(), "Длина счета должна равняться 20-ти знакам");
    ::test::typeText("2");
    ::test::clickButton(window, "Добавить");
    // A successful addition clears the earlier refusal. The number stays in the field, so the next
    // click offers it again and is turned down as a duplicate.
    EXPECT_EQ(window.currentPage()->status(), "");
    ::test::clickButton(window, "Добавить");
    EXPECT_EQ(window.currentPage()->status(), "Дублирование счета");
    EXPECT_EQ(module.mdAcc.size(), 1);
    EXPECT_EQ(module.mdAcc.at(0).account, "40702840900000000002"_win);
    const QAbstractItemModel* accounts = window.currentPage()->findChild<QTableView*>()->model();
    // The sixth to eighth digits are 840 and not the 810 of a rouble account, which gives the row
    // its green text.
    EXPECT_EQ(accounts->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));  // not roubles
    ::test::saveScreenshot(window, "wizard-accounts");
}

TEST_F(WizardWindow, EndsWithDoneOnlyAfterTheFormsArePrinted)
{
    configure(1);
    ::test::ModalScript script;
    // The wizard opened by runWizard is modal, so it can be worked only from the script: the first
    // entry drives the wizard, the second closes the preview that the print click opens.
    script.then([](QWidget& wizard) {
        ::test::pressKey(Qt::Key_F3);  // to the summary
        ::test::pressKey(Qt::Key_F3);
        ::test::pressKey(Qt::Key_F3);
        ::test::clickButton(wizard, "Создать запрос на регистрацию");
        ::test::pressKey(Qt::Key_F3);  // Done waits for the forms
        ::test::pressKey(Qt::Key_F2);  // and there is no way back
        // Neither early key press may leave the printing step; the cast throws if the modal window
        // is not the wizard.
        EXPECT_EQ(dynamic_cast<TfMain&>(wizard).step(), kPrintingStep);
        auto* spin = wizard.findChild<QSpinBox*>("CSpinEdit1");
        ASSERT_NE(spin, nullptr);
        spin->setValue(3);
        ::test::clickButton(wizard, "Печать бланков регистрации");
        ::test::showActive(wizard);
        ::test::pressKey(Qt::Key_F3);
    });
    script.then([](QWidget& preview) { preview.close(); });
    // The value 1 stands for a finished wizard; a cancelled one gives 0.
    EXPECT_EQ(runWizard(static_cast<int>(WizardMode::CertificateRequest), pages), 1);
    EXPECT_THAT(printed, ElementsAre(3));
}

TEST_F(WizardWindow, StaysOnTheSendingPageWhileARequestIsMissing)
{
    configure(1);
    Tdm module;
    TfMain window(module, pages);
    window.setUpForMode(WizardMode::CertificateRequest);
    ::test::showActive(window);
    for (const Step step : {kSummaryStep, kKeysStep, kSendingStep}) {
        ::test::pressKey(Qt::Key_F3);
        ASSERT_EQ(window.step(), step);
    }
    const std::string request = account::getSendPath() + "c09999.req";
    ASSERT_TRUE(platform::removeFile(request));

    ::test::clickButton(window, "Создать запрос на регистрацию");
    // Neither the failed click nor Forward may pass this page. Exactly one error is expected, so
    // the key press must not raise another, and no letter may be queued.
    EXPECT_EQ(window.step(), kSendingStep);
    ::test::pressKey(Qt::Key_F3);
    EXPECT_EQ(window.step(), kSendingStep);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка вставки файла " + platform::toUtf8(request)));
    EXPECT_THAT(columnOf("SOURCE"), IsEmpty());
    ::test::saveScreenshot(window, "wizard-request-missing");

    // Once the request is back, the same page sends the letter and moves on.
    ASSERT_TRUE(platform::writeFile(request, "-----BEGIN CERTIFICATE REQUEST-----\n"));
    ::test::clickButton(window, "Создать запрос на регистрацию");
    EXPECT_EQ(window.step(), kPrintingStep);
    // A single letter shows that the failed attempt left nothing behind.
    EXPECT_THAT(columnOf("TYPE"), ElementsAre("264"));
}

TEST_F(WizardWindow, LeavesWithNothingDoneOnEscape)
{
    // The entry points are looked up by their contract names, as a calling module would do, and
    // checked before they are called.
    auto* run = core::getFunction(contracts::kRegistrationWizard, contracts::kRunWizard);
    auto* start = core::getFunction(contracts::kRegistrationWizard, contracts::kStartNewOrganisation);
    ASSERT_TRUE(run && start) << core::getDLLError();
    ::test::ModalScript script;
    script.then([](QWidget& wizard) {
        EXPECT_EQ(wizard.windowTitle(), "Мастер создания запроса на сертификат");
        ::test::pressKey(Qt::Key_Escape);
    });
    script.then([](QWidget& wizard) {
        EXPECT_EQ(wizard.windowTitle(), "Мастер подключения новой организации");
        ::test::pressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(run(static_cast<int>(WizardMode::CertificateRequest)), 0);
    start("", "");
    // An unknown mode must open no window: the script has no third answer for one. It gives 0,
    // like a cancelled wizard, and shows no error.
    EXPECT_EQ(run(7), 0);  // no such wizard
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST(WizardSize, GrowsForLargerFonts)
{
    // From 96 to 120 the width grows in proportion, 600 * 120 / 96 = 750, but the height stops at
    // 600 instead of 700. At 144 the width stays at 750 too, where proportion would give 900.
    EXPECT_EQ(wizardSize(96), QSize(600, 560));
    EXPECT_EQ(wizardSize(120), QSize(750, 600));
    EXPECT_EQ(wizardSize(144), QSize(750, 600));
}

TEST(WizardHelp, HasAPageForEveryPageAndMode)
{
    int found = 0;
    // The loops count on Choice and ScheduledKeyChange being the last values of their enums; a
    // value added after them would go unchecked.
    for (int kind = 0; kind <= static_cast<int>(PageKind::Choice); ++kind) {
        for (int mode = 0; mode <= static_cast<int>(WizardMode::ScheduledKeyChange); ++mode) {
            const QString name = helpPageName(static_cast<PageKind>(kind), static_cast<WizardMode>(mode));
            // An empty name marks a page that the mode does not show.
            if (name.isEmpty())
                continue;
            QFile page(helpFolder() + name);
            EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_TRUE(page.readAll().contains("<h2>")) << name.toStdString();
            ++found;
        }
    }
    // The total follows from the routes: 8 pages for NewKeys, 6 for CertificateRequest, 7 for
    // NewOrganisation and 6 for ScheduledKeyChange.
    EXPECT_EQ(found, 27);  // and the keys help of its own window
    TfHelp help;
    ::test::showActive(help);
    EXPECT_EQ(help.browser().documentTitle(), "Ключи подписей");
    ::test::saveScreenshot(help, "wizard-help");
    ::test::clickButton(help, "Выход");
    EXPECT_FALSE(help.isVisible());
}

}  // namespace
}  // namespace enrolwizard
