/*
 * Checks how the session journal is filtered, shown and thinned, where thinning replaces each run
 * of marked records with a single record of kind 1. Journals are written and read back as strings
 * of digits, one digit for the kind of each record, so an expected result can be compared at a
 * glance. The thinning tests call thinJournal() on positions collected by mark(), while the viewer
 * tests reach deletion through the window's buttons with a scripted user.
 */
#include "comm/linkdesk/journal/journal_filter.h"
#include "comm/linkdesk/journal/journal_thinning.h"
#include "comm/linkdesk/windows/journal_viewer.h"
#include "contracts/document_lists.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/markers/marked_positions.h"
#include "tests/support/full_disk.h"
#include "tests/support/qt/windows.h"
#include "tests/support/second_process.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <QAbstractButton>

namespace linkdesk {
namespace {

using account::JournalKind;
using account::ProtTable;
using testing::ElementsAre;

class JournalViewer : public testing::Test, protected test::UserFolder {
protected:
    /// A record for each digit, which is its kind.
    static void write(std::string_view kinds, std::string_view file = account::kJournalFile)
    {
        ProtTable journal(file);
        for (const char digit : kinds) {
            const JournalKind kind{digit - '0'};
            // Kinds 2 and 3 carry a document's type, file and id; the other kinds leave them
            // blank.
            const bool isDocument = kind == JournalKind::Sent || kind == JournalKind::Received;
            ASSERT_TRUE(journal.writeProtocol({kind,
                                               isDocument ? kPaymentType : 0,
                                               isDocument ? "c00001.req" : "",
                                               isDocument ? "0000ABCD" : "",
                                               {21, 12, 2003},
                                               {14, 30, 5}}));
        }
    }

    static std::string kinds()
    {
        // A table of its own reads the file afresh, so neither the filter nor the position of the
        // table under test affects the answer.
        ProtTable journal;
        std::string digits;
        for (bool found = journal.getFirst(); found; found = journal.getNext())
            digits += std::to_string(static_cast<int>(journal.record().kind));
        return digits;
    }

    static core::MarkedPositions mark(ProtTable& journal, std::initializer_list<int> numbers)
    {
        core::MarkedPositions marked;
        for (const int number : numbers) {
            // Numbers count from 0 over the whole journal, and the position found there is what
            // thinning takes.
            journal.getFirstFrom(number);
            marked.insert(journal.getPos());
        }
        return marked;
    }

    static void show()
    {
        showJournal(core::getFunction(contracts::kDocumentsLibrary, contracts::kGetEntry)()->controls());
    }
};

class JournalThinning : public JournalViewer, public testing::WithParamInterface<bool> {};

TEST_P(JournalThinning, LeavesOneRecordForEachRun)
{
    if (GetParam())
        share();
    // Records already lying in protocol.tmp must not turn up in the thinned journal.
    write("555", "protocol.tmp");
    write("042235435");
    ProtTable journal;
    // The filter answers false for each record, yet the unmarked ones must survive the thinning.
    journal.setFilterHandle([](core::DTable&) { return false; });

    ASSERT_TRUE(thinJournal(journal, mark(journal, {0, 2, 3, 4, 6})));

    // Marked are the 0, the run 2, 2, 3 and the second 4. The 0 stays, the run becomes one 1 and
    // the 4 another: 0, 4, 1, 5, 1, 3, 5.
    EXPECT_EQ(kinds(), "0415135");
    // The last but one is the unmarked 3, which must keep its document, date and time.
    ASSERT_TRUE(journal.getLast() && journal.getPrev());
    EXPECT_THAT(journal.record(), testing::FieldsAre(JournalKind::Received, kPaymentType, "c00001.req", "0000ABCD",
                                                     core::OdbDate(21, 12, 2003), core::OdbTime(14, 30, 5)));
}
INSTANTIATE_TEST_SUITE_P(Shared, JournalThinning, testing::Bool());

TEST_F(JournalViewer, KeepsTheJournalWhenTheDiskIsFull)
{
    write("0425");
    ProtTable journal;
    const auto marked = mark(journal, {1});
    std::optional<test::FullDisk> full(std::in_place, 400);
    const bool thinned = thinJournal(journal, marked);
    // The disk is given back before the checks, so that they read the journal under normal
    // conditions.
    full.reset();

    EXPECT_FALSE(thinned);
    EXPECT_EQ(kinds(), "0425");
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка создания временного файла"));
}

TEST(JournalFilter, GoesByKindAndDate)
{
    const core::OdbDate today;
    // Kind 0 passes in each case, even outside the dates. The service switch adds 1, 4, 5 and 6,
    // and both date bounds include their own day.
    const std::pair<JournalFilter, std::string> cases[] = {
        {{}, "023"},
        {{.received = false, .sent = false, .service = true}, "01456"},
        {{.from = {true, today}, .to = {true, today}, .received = false}, "02"},
        {{.from = {true, today + 1}}, "0"},
        {{.to = {true, today - 1}}, "0"},
    };
    for (const auto& [filter, expected] : cases) {
        std::string shown;
        for (int kind = 0; kind <= 6; ++kind)
            shown += filter.admits({.kind = JournalKind{kind}, .date = today}) ? std::to_string(kind) : "";
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(JournalViewer, DeletesWhatIsMarkedUnderAFilterAndNothingHidden)
{
    write("041223542357");
    test::ModalScript script;
    script.then([](QWidget& viewer) {
        // Taken at once, while the grid still has the focus; the select-all key below has to go
        // there.
        QWidget* grid = viewer.focusWidget();
        test::saveScreenshot(viewer, "linkdesk-journal");
        test::clickButton(viewer, "Удалить");
        // The filter window opens inside this click, so the second step of the script runs before
        // the next line does.
        test::clickButton(viewer, "Фильтр");
        test::showActive(viewer);
        grid->setFocus();
        test::pressKey('A', Qt::ControlModifier);
        test::clickButton(viewer, "Удалить");
        test::clickButton(viewer, "Закрыть");
    });
    script.then([](QWidget& filter) {
        test::saveScreenshot(filter, "linkdesk-journal-filter");
        test::clickButton(filter, "Установить");
    });
    show();

    // Comes from the first press of the delete button, when nothing was marked yet.
    EXPECT_THAT(boxes.errors, ElementsAre("Нет отмеченных записей"));
    // The filter shows kinds 0, 2 and 3, so select-all marks the 0 and the runs 2, 2, 3 and 2, 3.
    // Each run becomes one 1; the hidden 4, 1, 5 and 7 stay, and the old 1 is not merged with the
    // new one beside it.
    EXPECT_EQ(kinds(), "041154157");
}

TEST_F(JournalViewer, DeletesNothingDuringAnotherWorkstationsSession)
{
    share();
    test::SecondProcess other([this](test::Peer& test) {
        logIn();
        // This is the lock a session needs too, so the viewer offers no deletion while it is held
        // elsewhere.
        const account::UserLock lock(account::LockSlot::JournalUse);
        test.signal();
        return test.await();
    });
    ASSERT_TRUE(other.await());

    test::ModalScript script;
    script.then([](QWidget& viewer) {
        EXPECT_FALSE(test::findButton(viewer, "Удалить")->isEnabled());
        test::pressKey(Qt::Key_Escape);
    });
    show();
}

}  // namespace
}  // namespace linkdesk
