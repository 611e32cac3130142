/*
 * Checks three building blocks without a form file or a script: the rows behind a list box, the
 * frame that drags a control, and a menu item tied to an action. Each test builds its object
 * directly and reads the result back from it or from the Qt object it works on.
 */
#include "formplayer/controls/list_rows.h"
#include "formplayer/controls/move_control.h"
#include "formplayer/form_menu.h"
#include "tests/support/qt/windows.h"

#include <QLabel>
#include <QTest>
#include <gmock/gmock.h>

namespace formdesk {
namespace {

using enum wxf::ListRow;

TEST(ListRows, ColumnsHaveTheirTypesAndWidths)
{
    ListRows rows({"SUM,m15,Sum", "DATE,d10", "N,n6", "TEXT,4", "BARE"});
    EXPECT_EQ(rows.read(Current), "");
    // Fifteen places hold the sum, then come ten, six and four. BARE names no width and keeps
    // eight characters, losing the 9. The sum reads back without separators, 1,234-50 as 123450,
    // filled up with blanks to fifteen.
    rows.add("1,234-50       01.02.2003 70000abcd123456789");
    EXPECT_EQ(rows.read(First), "123450         01.02.200370000 abcd12345678");
    EXPECT_EQ(rows.columns().at(0).title, "Sum");
}

TEST(ListRows, ReadingAllRowsLeavesTheChosenOneCurrent)
{
    ListRows rows({"A,s1"});
    // Stops at the first empty text, which is also what reading past the last row gives.
    const auto all = [&] {
        std::string text;
        for (std::string row = rows.read(First); !row.empty(); row = rows.read(Next))
            text += row;
        return text;
    };
    for (const char* row : {"a", "b", "c"})
        rows.add(row);
    // Adding leaves c current, so this step back makes b the row that "x" replaces. The first
    // removal then takes x and moves on to c, the second takes c and falls back to a.
    rows.table().getPrev();

    EXPECT_EQ(all(), "abc");
    rows.replaceCurrent("x");
    EXPECT_EQ(all(), "axc");
    rows.removeCurrent();
    rows.removeCurrent();
    EXPECT_EQ(all() + rows.read(Current), "aa");
    rows.clear();
    // With no row left there is nothing to replace, and no row may appear.
    rows.replaceCurrent("y");
    EXPECT_EQ(all(), "");
}

TEST(MoveControl, DragsItsControlAlongTheGrid)
{
    const Component design;
    QWidget window;
    auto* frame = new TMoveControl(design, window);
    auto* label = new QLabel(&window);
    frame->setGeometry(10, 10, 50, 30);
    frame->setControl(label);
    test::showActive(window);

    // The pointer moves 19 across and 4 down, which the grid turns into 16 and 0. The frame thus
    // goes from 10, 10 to 26, 10, and the label lies 2 inside it on each side: 28, 12 and 46 by
    // 26.
    QTest::mousePress(frame, Qt::LeftButton, {}, {1, 1});
    QTest::mouseMove(frame, {20, 5});
    QTest::mouseRelease(frame, Qt::LeftButton);
    EXPECT_EQ(label->geometry(), QRect(28, 12, 46, 26));
}

TEST(MenuItem, SharesItsNameAndCaptionWithItsEntry)
{
    QAction entry("Старое");
    TControlMenuItem item;
    item.setProperty("Caption", "Своё");
    EXPECT_EQ(item.property("Caption") + item.property("Other") + item.propertyName(3), "Своё???????");
    // From here on the action holds the caption: its text replaces the item's own, and later
    // changes go through to it.
    item.bind(&entry);
    EXPECT_EQ(item.property("Caption"), "Старое");
    item.setProperty("Caption", "Новое");
    EXPECT_EQ(entry.text(), "Новое");
}

}  // namespace
}  // namespace formdesk
