// The practice installation's payment order, in the real program and from the keyboard alone.

#include "account/user.h"
#include "contracts/document_lists.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/filters/log_filter.h"
#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/values/money.h"
#include "kernel/script/script_engine.h"
#include "platform/os/file_system.h"
#include "platform/printing/pdf_capture.h"
#include "tests/support/pdf/pdf_text.h"
#include "tests/support/qt/windows.h"
#include "tests/support/shell/practice.h"
#include "tests/support/user/user_folder.h"
#include "view/controls.h"
#include "view/session.h"
#include "view/views.h"

#include <QApplication>
#include <QWidget>
#include <gmock/gmock.h>

namespace {

using test::pressKey;
using test::typeText;
using test::UserFolder;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kPayment = UserFolder::kPaymentType;
constexpr char kFirstFile[] = "c00001.req";

class PaymentOrder : public testing::Test {
protected:
    PaymentOrder() { account::setCurQuery(account::QueueBase::Outgoing); }

    /// A new document for an empty name.
    void open(std::string_view file, test::ModalScript::Step turn)
    {
        dialogs.then(std::move(turn));
        EXPECT_EQ(wxf::createView(kPayment, file, account::getSendPath(), "", true), wxf::ShowResult::AsForm);
    }

    /// Begins in the sum, where a new order has the cursor, and ends in the purpose.
    static void typeOrder(const QString& sum)
    {
        typeText(sum + "\t\tООО \"Тихая гавань\"\t0000555122\t000001001\t40702810900000055501\t049999702\t"
                       "30101810500000000702\tПАО \"Озерный банк\"\tАренда за май, счет № 7. В том числе НДС 20%");
    }

    void saveTwoOrders()
    {
        open("", [&](QWidget&) {
            typeOrder("1234-50");
            boxes.answers = {1};
            press(Qt::Key_N);
            typeOrder("21,01");
            press(Qt::Key_S);
        });
    }

    static void press(int key)
    {
        pressKey(key, Qt::ControlModifier);
        QApplication::processEvents();
    }

    void abandon()
    {
        boxes.answers = {1};
        pressKey(Qt::Key_Escape);
    }

    static std::string shown(std::string_view name) { return platform::toUtf8(wxf::wxfGetView(object(name))); }
    static void put(std::string_view name, std::string_view text) { wxf::wxfSetView(object(name), text); }
    static bool hasFocus(std::string_view name) { return object(name).control->widget()->hasFocus(); }
    static wxf::WXObject& object(std::string_view name) { return *wxf::findWXObject(name); }

    static std::string firstPath() { return account::getSendPath() + kFirstFile; }

    const test::Practice practice;
    const test::LoggedIn person{practice};
    test::MessageBoxes boxes;
    test::ModalScript dialogs;
};

TEST_F(PaymentOrder, IsTypedSavedAndQueued)
{
    open("", [&](QWidget& window) {
        typeOrder("1234-50");
        EXPECT_THAT(shown("~words"), AllOf(testing::StartsWith("Одна тысяча двести "), HasSubstr("е рубля 50 копеек")));
        test::saveScreenshot(window, "payment_order");
        typeText("\n");
    });
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(UserFolder::columnOf("COMMENT"),
                ElementsAre(AllOf(testing::StartsWith("N 1 от "), HasSubstr("1,234=50, ООО \"Тихая гавань\""))));

    core::SimpleTask document;
    ASSERT_TRUE(document.readFile(firstPath()));
    const core::SimpleRecord& order = document.record("PAYMENT");
    EXPECT_EQ(order.asMoney("SUM"), core::Money(123450));
    const std::pair<std::string_view, std::string_view> values[] = {
        {"PRIORITY", "5"},
        {"PAY_KIND", "электронно"},
        {"PAYER_ACC", "40702810500000012345"},
        {"PAYER_BANK", "АО \"Учебный банк\", г. Заозерск"},
        {"PAYEE_INN", "0000555122"},
        {"PAYEE_CORR", "30101810500000000702"},
        {"PURPOSE", "Аренда за май, счет N 7. В том числе НДС 20%"},
    };
    for (const auto& [key, value] : values)
        EXPECT_EQ(platform::toUtf8(order.asString(key)), value) << key;
}

TEST_F(PaymentOrder, SaysWhatIsWrongAndWhere)
{
    const struct {
        std::string field, value, message, blamed = field;
    } cases[] = {
        {"DOC_NUM", "0", "Укажите номер"},
        {"DOC_DATE", "", "Укажите дату"},
        {"SUM", "0", "Укажите сумму"},
        {"PAYER_INN", "0000123451", "реквизитах плательщика. В ИНН 0000123451", "PAYER_ACC"},
        {"PAYEE", "  ", "Укажите наименование получателя"},
        {"PAYEE_INN", "", "Укажите ИНН"},
        {"PAYEE_INN", "00005551221", "из 10 цифр"},
        {"PAYEE_INN", "0000555212", "контрольная цифра"},
        {"PAYEE_INN", "000077700165", "контрольная цифра"},
        {"PAYEE_INN", "000077700178", "контрольная цифра"},
        {"PAYEE_KPP", "A00001001", "КПП состоит"},
        {"PAYEE_ACC", "4070281090000005550", "20 цифр, а введено 19"},
        {"PAYEE_ACC", "40702810900000055510", "контрольный ключ"},
        {"PAYEE_BIC", "04999970", "9 цифр, а введено 8"},
        {"PAYEE_BIC", "049999703", "не подходит к БИК 049999703", "PAYEE_CORR"},
        {"PAYEE_CORR", "", "Укажите корреспондентский счет"},
        {"PAYEE_CORR", "30101810600000000702", "Корреспондентский счет не подходит"},
        {"PAYEE_BANK", "", "Укажите наименование банка"},
        {"PURPOSE", "", "Укажите назначение"},
    };
    open("", [&](QWidget&) {
        typeOrder("100");
        for (const auto& [field, value, message, blamed] : cases) {
            const std::string good = wxf::wxfGetView(object(field));
            put(field, value);
            press(Qt::Key_S);
            ASSERT_THAT(std::exchange(boxes.errors, {}), ElementsAre(HasSubstr(message))) << field;
            EXPECT_TRUE(hasFocus(blamed)) << field;
            put(field, good);
        }
        EXPECT_THAT(UserFolder::columnOf("SOURCE"), IsEmpty());

        // A person, with an account at the treasury.
        put("PAYEE_INN", "000077700164");
        put("PAYEE_KPP", "0000AB001");
        put("PAYEE_ACC", "03100643000000010000");
        press(Qt::Key_S);
    });
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(PaymentOrder, HoldsTheCursorOnAWrongValueButNotOnAnEmptyOne)
{
    open("", [&](QWidget&) {
        typeText("\t\t\t12\t");
        QApplication::processEvents();
        EXPECT_THAT(std::exchange(boxes.errors, {}), ElementsAre(HasSubstr("ИНН состоит")));
        EXPECT_TRUE(hasFocus("PAYEE_INN"));
        typeText("\b\b\t\t\t\t\t\t");
        EXPECT_TRUE(hasFocus("PURPOSE"));
        abandon();
    });
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(UserFolder::columnOf("SOURCE"), IsEmpty());
}

TEST_F(PaymentOrder, AnAddedOrderMustBeFilledIn)
{
    open("", [&](QWidget&) {
        typeOrder("5");
        boxes.answers = {1};
        press(Qt::Key_N);
        EXPECT_THAT(boxes.errors, IsEmpty());
        press(Qt::Key_S);
        EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("Укажите сумму")));
        boxes.answers = {1};
        press(Qt::Key_D);
        EXPECT_EQ(shown("~words"), "Пять рублей 00 копеек");
        press(Qt::Key_S);
    });
    EXPECT_THAT(UserFolder::columnOf("COMMENT"), ElementsAre(HasSubstr("5=00")));
}

TEST_F(PaymentOrder, IsLeafedThroughWhenOnlyViewed)
{
    saveTwoOrders();
    const wxf::EditingScope viewing(false);
    open(kFirstFile, [&](QWidget& window) {
        press(Qt::Key_PageDown);
        EXPECT_EQ(shown("DOC_NUM") + " " + shown("~words"), "2 Двадцать один рубль 01 копейка");
        test::saveScreenshot(window, "payment_order_viewed");
        pressKey(Qt::Key_Escape);
    });
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(PaymentOrder, TakesItsPayeeFromTheList)
{
    open("", [&](QWidget& window) {
        typeText("7");
        dialogs.then([&](QWidget& list) {
            QApplication::processEvents();
            test::saveScreenshot(list, "payment_payees");
            dialogs.then([&](QWidget& entry) {
                test::saveScreenshot(entry, "payment_payee");
                typeText("Офис\n");
            });
            test::clickButton(list, "Редактировать");
            test::showActive(list);
            typeText("\n");
        });
        pressKey(Qt::Key_F5);
        test::showActive(window);
        EXPECT_EQ(shown("PAYEE_ACC"), "40702810900000055501");

        dialogs.then([](QWidget&) { typeText("Снова аренда\n"); });
        pressKey(Qt::Key_F6);
        test::showActive(window);
        press(Qt::Key_S);
    });
    EXPECT_THAT(boxes.errors, IsEmpty());
    core::SimpleTask payees;
    ASSERT_TRUE(payees.readFile(account::getUserPath() + "payees.dat"));
    test::Texts entries;
    for (const core::SimpleRecord& entry : payees.section("PAYEES"))
        entries.push_back(platform::toUtf8(entry.asString("SH_NAME") + " " + entry.asString("PAYEE_INN")));
    EXPECT_THAT(entries, ElementsAre("Офис 0000555122", "Канцтовары 000077700164", "Снова аренда 0000555122"));
}

TEST_F(PaymentOrder, IsPrintedFromItsForm)
{
    const printing::PdfCapture capture(practice.path("order.pdf"));
    open("", [&](QWidget&) {
        typeOrder("999999999999=99");
        typeText(" a@b.ru,c@d.ru");
        put("PAYEE_BANK",
            "ФИЛИАЛ \"ЦЕНТРАЛЬНЫЙ\" ПУБЛИЧНОГО АКЦИОНЕРНОГО ОБЩЕСТВА \"ОЗЕРНЫЙ БАНК РЕКОНСТРУКЦИИ И РАЗВИТИЯ\", "
            "Г. ВЕРХНИЙ ЗАОЗЕРСК"_dos);
        press(Qt::Key_P);
        abandon();
    });
    EXPECT_THAT(boxes.viewedFiles, IsEmpty());
    EXPECT_THAT(test::pdfTexts(practice.path("order.pdf")),
                ElementsAre(AllOf(HasSubstr("999999999999-99"), HasSubstr("a@b.ru,c@d.ru"), HasSubstr("ВЕРХНИЙ"))));
}

TEST_F(PaymentOrder, IsPrintedOnTheBlank)
{
    saveTwoOrders();
    const printing::PdfCapture capture(practice.path("orders.pdf"));
    core::getFunction(contracts::kDocumentsLibrary, contracts::kStartGenerate)({});
    const auto addFile = [](std::string_view) { ADD_FAILURE() << "printed twice"; };
    core::getFunction(wxf::kEngineLibrary, wxf::kPrintDoc)(UserFolder::queue(), firstPath(),
                                                           account::getUserPath() + "out.txt", false, addFile, {});
    core::getFunction(contracts::kDocumentsLibrary, contracts::kStopGenerate)();

    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(test::pdfTexts(practice.path("orders.pdf")),
                ElementsAre(AllOf(HasSubstr("ПОРУЧЕНИЕ № 1"), HasSubstr("1234-50"), HasSubstr("е рубля 50 копеек"),
                                  HasSubstr("40702810900000055501"), HasSubstr("Аренда за май")),
                            AllOf(HasSubstr("ПОРУЧЕНИЕ № 2"), HasSubstr("21-01"))));
}

TEST_F(PaymentOrder, IsShownAndSelectedInTheLists)
{
    saveTwoOrders();
    test::Texts lines;
    core::getFunction(wxf::kEngineLibrary,
                      wxf::kQuickView)(UserFolder::queue(), firstPath(), false, 0,
                                       [&](std::string_view line) { lines.push_back(platform::toUtf8(line)); });
    EXPECT_THAT(lines, AllOf(Contains(HasSubstr("на сумму 1,234=50")), Contains(HasSubstr("на сумму 21=01")),
                             Contains(HasSubstr("ООО \"Тихая гавань\", ИНН 0000555122"))));

    wxf::FilterParams parameters;
    int mode = 0;
    ASSERT_TRUE(core::getFunction(wxf::kEngineLibrary, wxf::kGetFilterParams)(parameters, "PAYMENT", mode));
    const auto sum = std::ranges::find(parameters, "Сумма"_win, &wxf::FilterParam::name);
    ASSERT_NE(sum, parameters.end());
    for (const auto& [least, passes] : {std::pair{"1,234-50", true}, {"1,234-51", false}}) {
        core::LogFilter filter;
        core::LogAtom& atom = filter.addAtom(core::LogFilter::kAtEnd, "", core::LogCode::GreaterOrEqual, least);
        atom.kind = sum->type;
        atom.field = sum->field;
        filter.addLog(core::LogFilter::kAtEnd, core::LogCode::End);
        EXPECT_EQ(core::getFunction(wxf::kEngineLibrary, wxf::kCheckFilterDoc)(filter, UserFolder::queue(), firstPath(),
                                                                               false, nullptr),
                  passes);
    }
}

TEST(PaymentList, IsWalkedByAScript)
{
    const test::Practice practice;
    test::RunningShell shell(practice);
    for (const std::string_view file : {"c00001.req", "c00002.req"}) {
        const std::string path = account::getSendPath() + std::string(file);
        ASSERT_TRUE(platform::writeFile(path, "[PAYMENT]\r\nSUM = 1-00\r\n"));
        ASSERT_TRUE(account::appendTask(path, kPayment, "", account::QueueBase::Outgoing));
    }
    shell.select("WORK");

    practice.write("walk.qol", R"(#use_dll "wxflib5.zbl"
        #use_dll "acctlib5.zbl"
        string main() {
          viewHandle list = getCurrentView();
          list.newTable();
          string seen = "" + list.getRange() + list.getFirstSelected() + removeRec(list.getTable(), getDocPath());
          seen = seen + list.getNextSelected() + (list.getTable() == getCurrentTable());
          list.curTable(1);
          return seen + list.getRange();
        })");
    core::DField seen(core::FT_STRING);
    EXPECT_TRUE(core::_runProgram(core::_buildProgram(practice.storedPath("walk.qol")).get(), "main", &seen));
    EXPECT_EQ(seen.asString(), "211011");
    EXPECT_THAT(UserFolder::columnOf("SOURCE"), ElementsAre("c00002.req"));
    EXPECT_FALSE(platform::exists(account::getSendPath() + kFirstFile));
}

}  // namespace
