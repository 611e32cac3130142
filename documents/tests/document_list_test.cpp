/*
 * Drives the document list as a user would: a test queues rows and files, shows the list, marks
 * rows with keys, sends commands and then reads the rows, messages and totals back. A second
 * QueryTable on the same base plays another user who locks, changes or deletes rows behind the
 * list's back. Marks are the common thread, since they are positions in a table that can be
 * filtered, packed or swapped for another. The list has to be shown before commands are sent,
 * because they go to the current screen.
 */
#include "account/auxiliary_bases.h"
#include "account/guid.h"
#include "account/packing.h"
#include "documents/quickview/quick_view.h"
#include "documents/services/tool_window.h"
#include "documents/tests/list_fixture.h"
#include "kernel/data/taskfile/simple_record.h"
#include "view/session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>

namespace docdesk {
namespace {

using account::Right;

class DocumentList : public ListFixture {
protected:
    // Orders added before the call are listed too, ahead of these. The last comment belongs to the
    // newest document, which gets the focus.
    void showOrders(const Texts& comments)
    {
        for (const std::string& comment : comments)
            addOrder(comment);
        show();
    }

    // Takes the selection as a command would: the marked documents, or the focused one when there
    // are no marks. The walk changes the marks and moves the table, so the table is set back to
    // the focused row at the end.
    Texts walk()
    {
        Texts visited;
        for (auto* document = entries.firstSelected(); document; document = entries.nextSelected())
            visited.push_back(account::QueueRow(*document->table).comment());
        list().curTable(contracts::Anchor::Focused);
        return visited;
    }

    // The answer has to be waiting before the command is sent, because the question is asked while
    // send runs.
    void deleteSelected()
    {
        boxes.answers = {1};
        send(Command::Delete);
    }

    // The "B1" ties the answer to an order that has the same ID_RECEIVE. The row is queued while
    // the arguments are evaluated, so it is already the current one when DEST is set.
    void addAnswer(std::string_view comment, std::string_view text, QueueBase base = QueueBase::Incoming)
    {
        setColumn("DEST", queueDocument(kPaymentAnswerType, text, comment, base), base);
        setColumn("ID_RECEIVE", "B1", base);
    }
};

TEST_F(DocumentList, StartsOnTheNewestDocumentAndClearsTheCodesThatItKnows)
{
    showOrders({"a", "b"});
    EXPECT_EQ(_getCurrentSTD(), screen);
    EXPECT_THAT(walk(), ElementsAre("b"));
    // A false result means that the code was left in the event, so the list did not take the
    // command.
    EXPECT_FALSE(send(Command::Exit));

    // From here on no row passes the filter, though the list still shows the old page. The
    // commands find no document to work on: nothing is asked, copied or deleted.
    queue().setFilterHandle([](core::DTable&) { return false; });
    EXPECT_FALSE(send(Command::Delete)) << "the row had left the list";
    EXPECT_TRUE(send(Command::CopyToPreparation));
    EXPECT_THAT(walk(), IsEmpty());
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("a", "b"));
}

TEST_F(DocumentList, SumsThePaymentsOfMarkedOrders)
{
    // The first [PAYMENT] comes from addOrder, so this order has three payments. They make 100 +
    // 250 + 100000 = 100350 hundredths, and the plain order's 100 brings the total to 100450,
    // shown as 1,004=50.
    const std::string three = addOrder("three", "SUM = 100\n[PAYMENT]\nSUM = 250\n[PAYMENT]\nSUM = 100000\n");
    writeText(kData + "payment.if2", "Платеж на сумму ~1@$SUM@\n~0┌─┐ Получатель\n");
    showOrders({"one"});
    markFromTop(2);
    EXPECT_EQ(shell.selected, 2);
    EXPECT_EQ(shell.payments, 4);
    EXPECT_EQ(shell.sum, "1,004=50");

    list().insertFieldCol(queue().field("SOURCE"), 12, "Файл"_dos, {}, {"document", "document-signed"});
    list().setBitmapFunc([](int, int row) { return row; });
    test::saveScreenshot(shell.window, "document-list");

    // Insert on the marked top row takes its mark off, which must leave the plain order's 100. The
    // file now says 7, so subtracting a fresh reading would give 100443 instead.
    writeText(kSend + three, "[PAYMENT]\nSUM = 7\n");
    markFromTop(1);
    EXPECT_EQ(shell.sum, "1=00");
}

TEST_F(DocumentList, AWalkKeepsLockedMarksAndDropsStaleOnes)
{
    share();
    showOrders({"free", "locked", "sent", "deleted", "last"});
    queue().setFilterHandle(
        [](core::DTable& rows) { return account::isInPreparation(account::QueueRow(rows).status()); });
    markFromTop(5);

    account::QueryTable other(QueueBase::Outgoing);
    // The third order is sent and the fourth deleted. The lock on the second is taken last and
    // lasts through the walk, as this table stays open until the test ends.
    ASSERT_TRUE(other.findFirstRec("SOURCE", "c00003.req"));
    other.row().setStatus(account::QueueStatus::Sent);
    ASSERT_TRUE(other.updateRecord() && other.getNext() && other.deleteRecord());
    ASSERT_TRUE(other.getFirst() && other.getNext() && other.lockRecord());

    // Walked rows lose their marks, and so do the sent row, which no longer passes the filter, and
    // the deleted one. The locked row is passed over but keeps its mark, so five marks become one.
    EXPECT_THAT(walk(), ElementsAre("free", "last"));
    EXPECT_THAT(markedRows(list()), ElementsAre("locked"));
    EXPECT_EQ(shell.selected, 1);
}

TEST_F(DocumentList, MarksDoNotOutliveTheirPositions)
{
    showOrders({"a", "b", "c", "d", "e", "f"});
    const std::function<void()> changes[] = {
        [&] { filterOrders(); },
        [&] { list().removeFilter(); },
        [&] { filterOrders(), markFromTop(2), queue().close(), queue().resumeOpen(), list().newTable(); },
    };
    // Each round marks two rows, changes the list and deletes. With the marks gone, the deletion
    // takes just the focused first row; a surviving pair of marks would take two. Three rounds
    // bring the six rows down to three.
    for (const auto& change : changes) {
        const Texts before = columnOf("COMMENT");
        markFromTop(2);
        change();
        deleteSelected();
        EXPECT_EQ(columnOf("COMMENT"), Texts(before.begin() + 1, before.end()));
    }
}

TEST_F(DocumentList, MarksStayInTheArchiveWhereTheyWereMade)
{
    addArchive();
    for (const std::string_view comment : {"a", "b", "c"})
        queueDocument(kPaymentType, "[PAYMENT]\nSUM = 100\n", comment, QueueBase::OutgoingArchive);
    // Archive 7 is filled through a table of its own, in the folder that addArchive entered for
    // it.
    const auto archive7 = account::openArch(QueueBase::OutgoingArchive, folder.path("OLD"));
    for (const std::string_view comment : {"x", "y", "z"}) {
        archive7->row().clear();
        archive7->row().setComment(comment);
        ASSERT_TRUE(archive7->insertRecord());
    }
    show(QueueBase::OutgoingArchive);
    markFromTop(2);

    // The marks are positions in the working archive's file, where archive 7 has rows of its own.
    ASSERT_TRUE(entries.findArch("ARCH_OUT@7") && entries.setCurArch(*screen, QueueBase::OutgoingArchive));
    // Had the marks on "a" and "b" passed over by position, "x" and "y" would both go. Just the
    // focused "x" may go, and the working archive keeps its three rows.
    ASSERT_THAT(shownRows(list()), ElementsAre("x", "y", "z"));
    deleteSelected();
    EXPECT_THAT(shownRows(list()), ElementsAre("y", "z"));
    EXPECT_THAT(columnOf("COMMENT", QueueBase::OutgoingArchive), ElementsAre("a", "b", "c"));
}

TEST_F(DocumentList, AMarkDoesNotPassToTheRowThatPackingPutsInItsPlace)
{
    showOrders({"a", "b", "c", "d"});
    // Deletes the first row and packs the base while the list's table is closed. The rows behind
    // it move up by one, so a mark kept on the first position would now stand on "b".
    const auto packWithoutFirstRow = [&] {
        ASSERT_TRUE(queue().getFirst() && queue().deleteRecord());
        queue().close();
        account::packQuery(QueueBase::Outgoing);
        account::packMarkedBases();
        queue().resumeOpen();
    };
    markFromTop(2);
    packWithoutFirstRow();
    // Here the list is drawn again before the marks are looked at. The second round below goes
    // straight to the walk, which has to notice the packing by itself.
    list().showList();
    EXPECT_THAT(markedRows(list()), IsEmpty());

    markFromTop(2);
    packWithoutFirstRow();
    // Stale marks give an empty walk, not the focused document instead, so a command cannot reach
    // a row that was never chosen.
    EXPECT_THAT(walk(), IsEmpty());
}

TEST_F(DocumentList, DeletesTheRowBeforeItsFiles)
{
    share();
    const std::string name = addOrder("a");
    // This name leads up out of its folder, to a file that has to survive the deletion.
    setColumn("DEST", "..\\qtype.dat");
    show();
    {
        // While the lock is held the row cannot be deleted, so its file must stay as well. The end
        // of the block closes this table, and the deletion below can succeed.
        account::QueryTable other(QueueBase::Outgoing);
        ASSERT_TRUE(other.getFirst() && other.lockRecord());
        EXPECT_FALSE(list().removeRec());
        EXPECT_EQ(boxes.errors.size(), 1U);
        EXPECT_TRUE(folder.exists(kSend + name));
    }
    deleteSelected();
    EXPECT_THAT(boxes.questions, ElementsAre("Вы хотите удалить документ(ы)?"));
    EXPECT_THAT(shownRows(list()), IsEmpty());
    EXPECT_FALSE(folder.exists(kSend + name));
    EXPECT_TRUE(folder.exists(kUser + "qtype.dat"));
}

TEST_F(DocumentList, EditsOnlyWhenAskedAndAllowed)
{
    showOrders({"a"});
    markFromTop(1);
    std::vector<bool> editing;
    // Notes what setChange returns in each form that opens. The three entries stand for View, Edit
    // with the right to edit, and Edit with the View right alone, which still opens the form but
    // without editing.
    onForm = [&](wxf::WXDialog&) { editing.push_back(wxf::setChange(true)); };
    send(Command::View);
    send(Command::Edit);
    setRights(Right::View);
    send(Command::Edit);
    EXPECT_THAT(editing, ElementsAre(false, true, false));
    EXPECT_THAT(markedRows(list()), ElementsAre("a"));

    setColumn("SOURCE", "gone.req");
    send(Command::View);
    // The file is still missing, yet the refusal is the one message added, so the right is checked
    // before the file.
    setRights(Right::Print);
    send(Command::View);
    EXPECT_THAT(boxes.errors, ElementsAre("Документ не найден", "Действие запрещено"));
}

TEST_F(DocumentList, ASpecialViewChangesOnlyItsOwnComment)
{
    addType({{"TYPE", "17"}, {"MENU", "99"}, {"SVIEW", "note.qlx"}});
    // The script writes to its comment argument, which shows whose row receives the text.
    writeScript(kData + "note.qlx",
                R"(int main(pointer row, int kind, string path, string& comment) { comment = "seen"; return 1; })");
    addOrder("order");
    setColumn("ID_RECEIVE", "B1");
    addAnswer("answer", "ok");

    show();
    // The answer is viewed while the order is the current row of the list, so a comment stored in
    // the wrong table would show up on the order.
    send(Command::ShowAnswer);
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("order"));

    show(QueueBase::Incoming);
    // The view runs with the View right too, but the new comment is stored only once Edit is
    // added.
    setRights(Right::View);
    send(Command::View);
    EXPECT_THAT(shownRows(list()), ElementsAre("answer"));
    setRights(Right::View | Right::Edit);
    send(Command::View);
    EXPECT_THAT(shownRows(list()), ElementsAre("seen"));
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(DocumentList, FindsTheAnswersToAnOrderInTheQueueAndTheArchives)
{
    addArchive();
    showOrders({"order"});
    // The three messages come in turn: the order has no ID_RECEIVE yet, then it has one that no
    // answer shares, then the answer found has no DEST.
    send(Command::ShowAnswer);
    setColumn("ID_RECEIVE", "B1");
    send(Command::ShowAnswer);
    queueDocument(kPaymentAnswerType, "coded", "Принят"_dos, QueueBase::Incoming);
    setColumn("ID_RECEIVE", "B1", QueueBase::Incoming);
    send(Command::ShowAnswer);
    EXPECT_THAT(boxes.errors, ElementsAre("Документ не найден", "Документ(ы) не найден(ы)", "Документ не расшифрован"));

    addAnswer("Исполнен"_dos, "done", QueueBase::IncomingArchive);
    // The window is modal and holds send until it closes, so its steps are laid down first. Down
    // moves from the queue's answer to the archive's, whose text is "done".
    test::ModalScript script;
    script.then([](QWidget& window) {
        EXPECT_THAT(shownRows(childOf<TTableBox>(window)), ElementsAre("Принят", "Исполнен"));
        test::pressKey(Qt::Key_Down);
        test::saveScreenshot(window, "related-documents");
        test::clickButton(window, "Просмотр");
        test::clickButton(window, "Закрыть");
    });
    send(Command::ShowAnswer);
    EXPECT_THAT(boxes.viewedFiles, ElementsAre("done"));
    // The search passes through other bases and archives and must leave the outgoing queue and
    // archive number 0 current.
    EXPECT_EQ(account::getCurQuery(), QueueBase::Outgoing);
    EXPECT_EQ(account::QueueRow(*account::getArchBase()).number("NUM"), 0);
}

TEST_F(DocumentList, ThePaneFollowsTheFocusedDocument)
{
    // Without a registered type the pane would show a notice about the type instead of the text.
    addType({{"TYPE", std::to_string(kPaymentAnswerType)}});
    addAnswer("decoded", "Принят");
    queueDocument(kPaymentAnswerType, "coded", "coded", QueueBase::Incoming);
    show(QueueBase::Incoming);
    // A reference to the pane's own lines, so it shows the new text after the key press.
    const auto& lines = childOf<TQuickView>(shell.window).text().lines();
    EXPECT_EQ(lines.at(0).back().text, "Документ не раскодирован");
    test::pressKey(Qt::Key_Up);
    EXPECT_EQ(lines.at(0).back().text, "Принят");
}

TEST_F(DocumentList, ThePaneShowsNoDocumentOfATypeThatIsNotRegistered)
{
    constexpr int kUnregisteredType = 77;
    queueDocument(kUnregisteredType, "[PAYMENT]\nSUM = 100\n", "unknown");
    show();
    const auto& lines = childOf<TQuickView>(shell.window).text().lines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines.at(0).back().text, "Отсутствует информация о типе документа");
}

TEST_F(DocumentList, RunsTheCommandsOfTheUserMenu)
{
    writeText(kUser + "WORK.mnu", "[Menu]\nName = Первый\nDisabled = 1\nLine = 1\n[Menu]\nName = Печать\nFunc = CMD\n"
                                  "Param = 151\n[Quick]\nName = Создать\nParam = 163\n[Quick]\nName = Подписать\n"
                                  "Line = 1\n[Quick]\nName = Фильтр\n");
    show();
    // Counted from zero, so this picks the second [Menu] item, whose Param is 151. It is set
    // before the event because the menu is answered while the event is handled.
    shell.menuChoice = 1;
    QContextMenuEvent click(QContextMenuEvent::Mouse, {}, {});
    QApplication::sendEvent(list().viewport(), &click);
    ASSERT_EQ(shell.lastMenu.size(), 2U);
    EXPECT_TRUE(!shell.lastMenu[0].enabled && shell.lastMenu[0].lineAfter);

    auto& tools = childOf<TFormTool>(shell.window);
    test::saveScreenshot(tools, "quick-buttons");
    test::findButton(tools, "Создать")->click();
    EXPECT_THAT(shell.commands, ElementsAre(testing::Field(&contracts::MenuCommand::parameter, "151"),
                                            testing::Field(&contracts::MenuCommand::parameter, "163")));
    entries.deactivateStd(*screen);
    EXPECT_FALSE(tools.isVisible());
}

TEST(Identifier, IsInCapitalsAndBraces)
{
    const auto guid = account::getGUID();
    // The fixed 4 and the digit from 8 to B are the version and variant of a random UUID. A
    // missing identifier becomes an empty text and fails the match.
    EXPECT_THAT(guid.value_or(""),
                testing::MatchesRegex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})"));
    EXPECT_NE(account::getGUID(), guid);
}

}  // namespace
}  // namespace docdesk
