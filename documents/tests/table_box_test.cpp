#include "documents/grid/table_box.h"

#include "documents/tests/list_fixture.h"
#include "kernel/data/tables/memory/memory_table.h"

#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QTest>

namespace docdesk {
namespace {

using contracts::Anchor;

class Grid : public testing::Test {
protected:
    void fill(int records)
    {
        table.newField(table.makeDef("N", core::FT_LONG));
        table.newField(table.makeDef("SUM", core::FT_MONEY));
        table.newField(table.makeDef("NAME", core::FT_STRING, 60));
        table.createStruct("numbers");
        for (int number = 1; number <= records; ++number) {
            table.field("N") = number;
            table.field("SUM") = core::Money(number * 123456);
            table.field("NAME") = "Строка"_dos;
            table.insertRecord();
        }
    }

    TTableBox& showBox(int records)
    {
        fill(records);
        auto& box =
            dynamic_cast<TTableBox&>(_GET_ENTRY()->controls().createTableBox(host, table, {.withMarker = true}));
        for (core::DField* field : table.fields())
            box.insertFieldCol(*field);
        box.newTable();
        host.resize(500, 300);
        test::showActive(host);
        box.setFocus();
        return box;
    }

    int number() { return table.field("N").asInt(); }

    core::MemoryTable table;
    QWidget host;
};

TEST_F(Grid, PagesKeepTheTableOnTheCurrentRow)
{
    fill(25);
    TablePager pager(table);
    pager.setCapacity(10);
    pager.TopTable();

    const struct {
        int lines, number, row;
    } moves[] = {{9, 10, 9}, {1, 11, 9}, {-3, 8, 6}, {100, 25, 9}, {10, 25, 9}, {-12, 13, 0}, {-100, 1, 0}};
    for (const auto& move : moves) {
        pager.moveBy(move.lines);
        EXPECT_EQ(number(), move.number);
        EXPECT_EQ(pager.current(), move.row) << move.number;
        EXPECT_EQ(pager.rowCount(), 10);
    }
}

TEST_F(Grid, ADeletedRecordGivesItsPlaceToItsNeighbour)
{
    fill(4);
    table.setFilterHandle([](core::DTable& rows) { return rows.field("N").asInt() != 3; });
    TablePager pager(table);
    pager.setCapacity(10);
    pager.TopTable();
    pager.GoLine(1);

    for (const auto& [expected, row] : {std::pair{4, 1}, {1, 0}}) {
        table.deleteRecord();
        pager.curTable(Anchor::Focused);
        EXPECT_EQ(number(), expected);
        EXPECT_EQ(pager.current(), row);
    }
    table.deleteRecord();
    pager.curTable(Anchor::Focused);
    EXPECT_EQ(pager.rowCount(), 0);
}

TEST_F(Grid, KeysMoveAndMark)
{
    TTableBox& box = showBox(3);
    test::pressKey(Qt::Key_PageDown);
    test::pressKey(Qt::Key_PageDown);
    EXPECT_EQ(number(), 3);

    test::pressKey(Qt::Key_Up);
    test::pressKey(Qt::Key_Insert);
    EXPECT_THAT(markedRows(box), ElementsAre("2"));
    test::pressKey(Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_THAT(markedRows(box), ElementsAre("1", "3"));
    EXPECT_EQ(box.page()[0].cells[1].text.trimmed(), "1,234=56");
    test::saveScreenshot(host, "table-box");

    test::pressKey(Qt::Key_Up);
    test::pressKey(u'Ф', Qt::ControlModifier);
    EXPECT_THAT(markedRows(box), ElementsAre("1", "2", "3"));
    EXPECT_EQ(number(), 2);
    test::pressKey(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_THAT(markedRows(box), IsEmpty());
}

TEST_F(Grid, TheLaterMarkerColoursARow)
{
    TTableBox& box = showBox(2);
    test::pressKey(Qt::Key_Plus, Qt::KeypadModifier);
    auto second = std::make_unique<core::TUserMarker>(table);
    second->setUserFunction([](core::DTable& rows) { return rows.field("N").asInt() == 2; });
    second->setColor(core::ColorState::Background, 0x0000FF);
    box.addMarker(std::move(second), false);

    EXPECT_EQ(box.page()[0].mark->front(), QColor(158, 202, 193));
    EXPECT_EQ(box.page()[1].mark->front(), QColor(Qt::red));
}

TEST_F(Grid, ColumnsScrollOnlyWhenTheFocusedOneDoesNotFit)
{
    TTableBox& box = showBox(1);
    test::pressKey(Qt::Key_Right);
    EXPECT_EQ(box.firstShownCol(), 0);
    test::pressKey(Qt::Key_Right);
    EXPECT_GT(box.firstShownCol(), 0);
    EXPECT_EQ(box.getFocusedField()->getName(), "NAME");

    ASSERT_TRUE(box.moveCol(0, 3));
    EXPECT_EQ(box.getCol(2)->title, "N");
}

TEST_F(Grid, TheScrollBarIsALever)
{
    QScrollBar& bar = *showBox(1000).verticalScrollBar();
    bar.setSliderDown(true);
    bar.setSliderPosition(32767);
    EXPECT_EQ(number(), 51);
    bar.setSliderPosition(32766);
    EXPECT_EQ(number(), 50);
    bar.setSliderDown(false);
    EXPECT_EQ(bar.sliderPosition(), 16383);

    bar.triggerAction(QScrollBar::SliderSingleStepAdd);
    EXPECT_EQ(number(), 51);
    EXPECT_EQ(bar.value(), 16383);
}

TEST_F(Grid, TheWheelScrollsThePageAndKeepsTheFocusInView)
{
    TTableBox& box = showBox(100);
    const auto turn = [](QWidget& target, int stepsDown) {
        QWheelEvent event({}, {}, {}, {0, -stepsDown * QWheelEvent::DefaultDeltasPerStep}, {}, {}, {}, false);
        QApplication::sendEvent(&target, &event);
    };
    QApplication::setWheelScrollLines(3);
    turn(*box.viewport(), 2);
    EXPECT_EQ(shownRows(box).front(), "7");
    EXPECT_EQ(number(), 7);
    turn(*box.verticalScrollBar(), -1);
    EXPECT_EQ(shownRows(box).front(), "4");
    EXPECT_EQ(number(), 7);
    turn(*box.viewport(), 50);
    turn(*box.viewport(), -50);
    EXPECT_EQ(number(), box.getRange());
}

TEST_F(Grid, ClicksFocusMarkAndAct)
{
    TTableBox& box = showBox(3);
    int acted = 0;
    box.onAction = [&] { acted = number(); };
    const QPoint belowTheRows(20, box.viewport()->height() - 5);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ControlModifier, belowTheRows);
    EXPECT_THAT(markedRows(box), ElementsAre("3"));
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, belowTheRows);
    EXPECT_EQ(acted, 3);
}

TEST_F(Grid, LeavesTheTableAloneWhileADialogWorksOnIt)
{
    TTableBox& box = showBox(100);
    const int rows = box.getRange();
    QDialog form;
    form.setModal(true);
    test::showActive(form);
    table.getLast();
    table.field("NAME") = "unsaved";

    host.resize(500, 500);
    host.grab();
    EXPECT_EQ(table.field("NAME").asString(), "unsaved");

    form.hide();
    EXPECT_TRUE(test::waitUntil([&] { return box.getRange() > rows; }));
    EXPECT_EQ(number(), 1);
}

TEST_F(Grid, AnEmptyTableTakesNoMarks)
{
    TTableBox& box = showBox(0);
    test::pressKey(Qt::Key_Insert);
    test::pressKey(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(static_cast<core::TCollectionMarker*>(box.getMarker(-1))->getCount(), 0);
    EXPECT_EQ(box.verticalScrollBar()->maximum(), 0);
    test::saveScreenshot(host, "table-box-empty");
}

}  // namespace
}  // namespace docdesk
