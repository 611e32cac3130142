/*
 * Drives the real widgets in shown windows with simulated keys and clicks. The field tests share a
 * fixture of two fields and a button box, where Tab and clicks move the focus and so set off the
 * checks made on leaving a field. The check group test needs no fixture and reads the value, the
 * clicks and the box positions directly.
 */
#include "shell/controls/check_group.h"
#include "shell/controls/input_format.h"
#include "tests/support/qt/windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gmock/gmock.h>

namespace controls {
namespace {

struct InputField : testing::Test {
    InputField()
    {
        auto* layout = new QVBoxLayout(&window);
        // The layout makes the window the parent of all three, and the window deletes them, so the
        // fixture holds bare pointers.
        for (QWidget* widget : std::initializer_list<QWidget*>{field, other, buttons})
            layout->addWidget(widget);
        other->setCheckEmpty(true);
        test::showActive(window);
    }

    QWidget window;
    TInputFormat* field = new TInputFormat;
    TInputFormat* other = new TInputFormat;
    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
};

TEST_F(InputField, AnInvalidValueKeepsTheFocusAndSwallowsTheClickButNotOnCancel)
{
    QStringList clicked;
    QObject::connect(buttons, &QDialogButtonBox::clicked, [&](QAbstractButton* button) { clicked << button->text(); });
    field->setFieldType(InputFormatType::frmDate);
    test::ModalScript script;
    // One answer is for leaving by Tab and one for the click on OK. Cancel has none, as it must
    // raise no message.
    script.answer("Ошибочное значение даты").answer("Ошибочное значение даты");

    test::typeText("31022004\t");
    QApplication::processEvents();
    test::showActive(window);
    EXPECT_TRUE(field->hasFocus());

    test::clickButton(window, "OK");
    test::showActive(window);
    EXPECT_TRUE(field->hasFocus());

    test::clickButton(window, "Отмена");
    QApplication::processEvents();
    // OK is absent from the list: its click was swallowed and never reached the button box.
    EXPECT_EQ(clicked.join(' '), "Отмена");
}

TEST_F(InputField, OnlyAChangedValueRaisesExit)
{
    int exits = 0;
    field->setOnExit([&] { return ++exits; });
    // The other field checks for emptiness and loses the focus in each later round, so it needs a
    // value.
    other->setValue("x"_win);
    // The counts are running totals: the last round leaves the field unchanged and the total stays
    // at 1.
    for (const auto& [keys, expected] : {std::pair{"\t", 0}, {"Счёт\t", 1}, {"\t", 1}}) {
        field->setFocus();
        test::typeText(keys);
        QApplication::processEvents();
        EXPECT_EQ(exits, expected) << keys;
    }
    EXPECT_EQ(field->value(), "Счёт"_win);
}

TEST_F(InputField, TheClipboardGoesThroughTheFilter)
{
    field->setFilter("9$."_win);
    QApplication::clipboard()->setText("код 62.01");
    // The Cyrillic М shares a key with V, so this is Ctrl+V under a Russian layout.
    test::pressKey(u'М', Qt::ControlModifier);
    EXPECT_EQ(field->text(), "62.01");

    test::pressKey(Qt::Key_Left, Qt::ShiftModifier);
    test::pressKey(Qt::Key_Left, Qt::ShiftModifier);
    test::pressKey(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "01");

    field->setClipboardKeys(false);
    // Home drops the selection. Pasting 01 over the selected 01 would give the same text and prove
    // nothing.
    test::pressKey(Qt::Key_Home);
    test::pressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "62.01");
}

TEST_F(InputField, SettingsAnnounceTheChange)
{
    int changes = 0;
    QObject::connect(field, &TInputFormat::changed, [&] { ++changes; });
    field->setFieldSize(5000);
    field->setValue(WinText::fromBytes(std::string(2000, 'x')));
    EXPECT_EQ(field->value().size(), 1024u);
    field->setFieldSize(0);
    EXPECT_EQ(field->fieldSize(), 1);
    // Each of the three setter calls announces once, even where the size or value was cut to its
    // limit.
    EXPECT_EQ(changes, 3);
}

TEST(CheckGroup, KeepsItsBoxesAsBitsAndFillsColumnsFromTheTop)
{
    TCheckGroup group("Права");
    // Bits 0, 2 and 16. Clicking B sets bit 1 and clicking C clears bit 2, which gives 0x10003:
    // bit 16 has no box among the seven and must survive.
    group.setItemValue(0x10005);
    group.setItems({"A", "B", "C", "D", "E", "F", "G"});
    group.setColumns(3);
    int clicks = 0;
    QObject::connect(&group, &TCheckGroup::itemClicked, [&] { ++clicks; });
    test::showActive(group);

    test::clickButton(group, "B");
    test::clickButton(group, "C");
    EXPECT_EQ(group.itemValue(), 0x10003);
    group.setItemValue(8);
    EXPECT_TRUE(group.buttons()[3]->isChecked());
    // Still two: setting the value from code raises no click.
    EXPECT_EQ(clicks, 2);

    const auto& boxes = group.buttons();
    EXPECT_EQ(boxes[2]->x(), boxes[0]->x());
    // Seven boxes in three columns make rows of three, so box 6 heads the third column, two widths
    // to the right.
    EXPECT_EQ(boxes[6]->pos(), boxes[0]->pos() + QPoint(2 * boxes[0]->width(), 0));
    group.setColumns(20);
    EXPECT_EQ(group.columns(), 16);
}

}  // namespace
}  // namespace controls
