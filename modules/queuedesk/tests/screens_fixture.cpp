/*
 * Drives the queue screens as a shell would, calling the activate, event and deactivate functions
 * that each entry registered. The entry on show is held as a copy in selected_, which select fills
 * and leave empties, and send acts on it, so a test has to select an entry before it sends a
 * command. The other helpers read or mark the list on show, or put rows and files into the queue
 * bases to give a test its starting state.
 */
#include "modules/queuedesk/tests/screens_fixture.h"

#include "documents/lists/document_list.h"
#include "kernel/data/binding/binding.h"
#include "modules/queuedesk/coding/key_choice.h"
#include "modules/queuedesk/screens/screens.h"

#include <QApplication>
#include <QComboBox>

namespace queuedesk {

Screens::Screens()
{
    // The remembered key does not belong to the fixture object, so a key kept by one test would
    // otherwise still be there in the next.
    keyMemory() = {};
    addType({{"TYPE", "2"}, {"TNAME", "NOTE"}, {"NAME", "Записка"_dos}, {"MENU", "1"}, {"STAT", "2"}, {"BACK", "3"}});
    addType({{"TYPE", "17"}, {"TNAME", "ANSWER"}, {"NAME", "Ответ"_dos}, {"MENU", "50"}});
}

Screens::~Screens()
{
    // Members are destroyed after this body, so the active entry is deactivated while its shell
    // still exists.
    leave();
}

void Screens::restart()
{
    // emplace destroys the previous shell, so the entry is left before that and not after.
    leave();
    shell.emplace();
    EXPECT_TRUE(installPreparationScreen(*shell) && installSentScreen(*shell) && installAnswersScreen(*shell) &&
                installArchiveScreen(*shell, contracts::Origin::Outgoing) &&
                installArchiveScreen(*shell, contracts::Origin::Incoming));
    test::showActive(shell->window);
}

void Screens::select(const std::string& entry)
{
    if (!shell)
        restart();
    const contracts::ModuleEntry& next = shell->entries.at(entry);
    // selected_ still holds the old entry here, and that entry is told which one follows it. It is
    // overwritten only after this call.
    if (selected_)
        selected_->deactivate(*selected_, &next);
    selected_ = next;
    EXPECT_TRUE(next.activate(next, nullptr));
}

void Screens::leave()
{
    // selected_ is emptied before the call, so a second leave, such as the destructor's after
    // restart, does nothing.
    if (const auto left = std::exchange(selected_, std::nullopt))
        left->deactivate(*left, nullptr);
}

void Screens::send(Command code, const std::string& text)
{
    contracts::ModuleEvent event{code, text};
    selected_->event(*selected_, event);
    // The handler gets the event by reference and clears its code to show that it took the
    // command.
    EXPECT_EQ(event.code, Command::None);
}

contracts::DocumentList& Screens::list()
{
    return core::getFunction(contracts::kDocumentsLibrary, contracts::kGetCurrentStd)()->list();
}

test::Texts Screens::shown(std::string_view column)
{
    test::Texts texts;
    core::DTable& table = list().getTable();
    for (bool found = table.getFirstFilter(); found; found = table.getNextFilter())
        texts.push_back(platform::toUtf8(account::QueueRow(table).text(column)));
    // The walk over the filter and the list's own count have to agree, whichever column is asked
    // for.
    EXPECT_EQ(list().getRange(), std::ssize(texts));
    return texts;
}

void Screens::markAll()
{
    // The shortcut goes to the widget with the focus, so the window is made active and the list
    // focused first.
    test::showActive(shell->window);
    list().widget().setFocus();
    test::pressKey(Qt::Key_A, Qt::ControlModifier);
}

void Screens::dropOn(const std::string& entry)
{
    shell->dropTarget = entry;

    // The offscreen platform ends every drag at once, over nothing.
    static_cast<docdesk::TDlgListBox&>(list()).onDrop();
    list().curTable(contracts::Anchor::Focused);
}

void Screens::queueWithStatus(int type, int status, std::string_view comment)
{
    queueDocument(type, "[PAYMENT]\nSUM = 100\n", comment);
    queue().row().setStatus(account::QueueStatus{status});
    ASSERT_TRUE(queue().updateRecord());
}

void Screens::receiveAnswer(const std::string& name, std::string_view bytes)
{
    receive(name, bytes);
    const account::QueueRow row = queue(QueueBase::Incoming).row();
    row.setStatus(account::QueueStatus::Ready);
    // The bank's identifier is the name up to its first dot: "a.ans" gives "a", and a name without
    // a dot is taken whole.
    row.setBankId(name.substr(0, name.find('.')));
    row.setReadFlag("1");
    ASSERT_TRUE(row.table().updateRecord());
}

void Screens::receiveDecoded(const std::string& name, int type, std::string_view comment)
{
    receiveAnswer(name, "sealed");
    folder.write(kReceive + "_" + name, "plain");
    const account::QueueRow row = queue(QueueBase::Incoming).row();
    row.setType(type);
    row.setDest("_" + name);
    // The length of "plain", the text written above as the decoded file.
    row.setDestLength(5);
    row.setComment(comment);
    ASSERT_TRUE(row.table().updateRecord());
}

test::ModalScript::Step Screens::signer(const QString& expected)
{
    // The step runs later, when the prompt is open, so the expected name is captured by value.
    return [expected](QWidget& prompt) {
        EXPECT_EQ(prompt.findChild<QComboBox*>()->currentText(), expected);
        test::typeText("сезам\n");
    };
}

}  // namespace queuedesk
