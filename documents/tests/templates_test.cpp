#include "documents/quickview/quick_view.h"
#include "documents/templates/simple_table.h"
#include "documents/templates/template_exports.h"
#include "documents/tests/list_fixture.h"
#include "kernel/data/taskfile/simple_task.h"
#include "tests/support/second_process.h"
#include "view/session.h"
#include "view/views.h"

#include <QAbstractButton>

namespace docdesk {
namespace {

using core::SimpleRecord;

class Templates : public ListFixture {
protected:
    Templates() { object.params = {"Получатели"_dos, "PAYEE,payees.dat", "*INN,12,ИНН"_dos, "NAME", "$Rows"}; }

    void storeThree() const
    {
        for (const char* name : {"one", "two", "three"})
            ASSERT_TRUE(SimpleTable(layout()).add({{"SH_NAME", name}, {"INN", "77-01 a"}, {"NAME", name}}));
    }

    [[nodiscard]] TemplateLayout layout() const { return TemplateLayout(object.params); }

    [[nodiscard]] Texts stored(std::string_view key) const
    {
        Texts values;
        for (const SimpleRecord& record : TemplateStore(layout().storePath, "PAYEE").readAll())
            values.push_back(record.asString(key));
        return values;
    }

    /// Runs the action in a form over that record, with the list control Rows, and gives the record afterwards.
    SimpleRecord inForm(const SimpleRecord& record, const std::function<void(wxf::WXDialog&)>& action)
    {
        core::SimpleTask task;
        task.add(formSection).add(record);
        SimpleRecord after;
        onForm = [&](wxf::WXDialog& page) {
            wxf::WXObject& rows = page.addObject();
            rows.name = "Rows";
            rows.params = {"row,10"};
            action(page);
            after = *page.record;
        };
        wxf::viewDialog(task, formSection, "form.sdm", {});
        return after;
    }

    wxf::WXObject object;
};

TEST_F(Templates, TheFirstOneMakesTheStore)
{
    test::ModalScript script;
    script.then([](QWidget& dialog) {
        test::saveScreenshot(dialog, "template-name");
        test::typeText("Аренда\n");
    });
    inForm({{"NAME", "Ромашка"_dos}}, [&](auto& page) { EXPECT_TRUE(_setShablonSTD(page, object)); });
    EXPECT_EQ(readText(kUser + "payees.dat"), "[PAYEE]\nNUM=00000001\n[00000001]\nNAME = Ромашка\nSH_NAME = Аренда\n");
}

TEST_F(Templates, FillingReplacesTheRowsOfAList)
{
    SimpleTable(layout()).add({{"NAME", "found"}, {"row", "a"}, {"row1", "b"}, {"INN", "1"}});
    SimpleRecord key{{"INN", "1"}};
    SimpleRecord other{{"INN", "2"}};
    const SimpleRecord filled = inForm({{"row", "x"}, {"row1", "y"}, {"row2", "z"}}, [&](auto& page) {
        EXPECT_FALSE(_findShablonSTD(page, object, other));
        EXPECT_TRUE(_findShablonSTD(page, object, key));
    });
    EXPECT_EQ(filled, (SimpleRecord{{"NAME", "found"}, {"row", "a"}, {"row1", "b"}}));
    EXPECT_EQ(key.asString("NAME"), "found");
}

TEST_F(Templates, AnUpdateKeepsTheNameTheColumnsAndTheNeighbours)
{
    storeThree();
    inForm({{"NAME", "a much longer name"}}, [&](auto& page) {
        for (SimpleRecord key : {SimpleRecord{{"NAME", "two"}}, SimpleRecord{{"NAME", "new"}}})
            EXPECT_TRUE(_updateShablonSTD(page, object, key));
    });
    EXPECT_THAT(stored("NAME"), ElementsAre("one", "a much longer name", "three", "a much longer name"));
    EXPECT_THAT(stored("SH_NAME"), ElementsAre("one", "two", "three", ""));
    EXPECT_EQ(stored("INN")[1], "77-01 a");
}

TEST_F(Templates, AChangeFindsItsTemplateAfterAnotherUsersChange)
{
    setSetting("Interface", "Shared", "1");
    share();
    storeThree();
    SimpleTable mine(layout());
    SimpleTable stale(layout());

    test::SecondProcess other([&](test::Peer&) {
        logIn();
        return SimpleTable(layout()).removeCurrent();
    });
    ASSERT_TRUE(other.finish());

    mine.getLast();
    EXPECT_TRUE(mine.replaceCurrent({{"SH_NAME", "changed"}}));
    EXPECT_FALSE(stale.removeCurrent());
    EXPECT_EQ(stale.status(), core::TableStatus::BadPosition);
    EXPECT_THAT(stored("SH_NAME"), ElementsAre("two", "changed"));
    EXPECT_TRUE(folder.exists(kData + "payees.dat"));
}

TEST_F(Templates, SearchIgnoresCaseAndPunctuation)
{
    storeThree();
    SimpleTable table(layout());
    EXPECT_TRUE(table.search("INN", "01-A", SimpleTable::From::Next));
    EXPECT_FALSE(table.search("SH_NAME", "ONE", SimpleTable::From::Next));
    EXPECT_EQ(table.current()->asString("SH_NAME"), "two");
}

TEST_F(Templates, TheListRenamesDeletesAndChooses)
{
    storeThree();
    writeText(kData + "PAYEE.ins", "Получатель: @NAME@\n");
    test::ModalScript script;
    script.then([](QWidget& window) {
        test::saveScreenshot(window, "templates");
        EXPECT_FALSE(test::findButton(window, "Добавить")->isEnabled());
        test::clickButton(window, "Изменить наименование шаблона");
        test::clickButton(window, "К последней записи");
        test::clickButton(window, "Удалить");
        EXPECT_THAT(shownRows(childOf<TTableBox>(window)), ElementsAre("first", "two"));
        EXPECT_EQ(childOf<TQuickView>(window).text().lines().at(0).back().text, "Получатель: two");
        test::clickButton(window, "Выбрать");
    });
    script.then([](QWidget&) { test::typeText("first\n"); });
    EXPECT_EQ(inForm({}, [&](auto& page) { _getShablonSTD(page, object); }).asString("NAME"), "two");
}

TEST_F(Templates, TheEditFormAddsAndChanges)
{
    folder.write(kData + "PAYEE.sdm", "");
    formSection = "PAYEE";
    onForm = [](wxf::WXDialog& page) {
        page.record->add("SH_NAME", page.record->asString("SH_NAME") + "x");
        wxf::saveFunc0();
    };
    test::ModalScript script;
    script.then([](QWidget& window) {
        for (const char* button : {"Добавить", "Добавить", "Редактировать"})
            test::clickButton(window, button);
        EXPECT_FALSE(test::findButton(window, "Выбрать")->isEnabled());
        test::clickButton(window, "Закрыть");
    });
    EXPECT_FALSE(_editShablonSTD("List;PAYEE,payees.dat;NAME"));
    EXPECT_THAT(stored("SH_NAME"), ElementsAre("x", "xx"));
}

}  // namespace
}  // namespace docdesk
