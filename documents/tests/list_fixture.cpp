/*
 * Prepares the list window for the tests and gives them helpers that work through keys, commands
 * and table rows. The constructor registers the entries and puts its own functions in place of
 * form loading and running, so no real form is needed. After that, show creates and activates the
 * screen that send and the key helpers act on. Values are set on the current row of a table, so
 * the order of calls matters.
 */
#include "documents/tests/list_fixture.h"

#include "account/auxiliary_bases.h"
#include "account/user.h"
#include "view/controls.h"
#include "view/session.h"

namespace docdesk {
namespace {

// Takes the rows from the list's page, so it tells what the list shows, not what the table holds.
Texts firstColumn(const TTableBox& box, bool onlyMarked)
{
    Texts texts;
    for (const TTableBox::RowLook& row : box.page()) {
        if (row.mark || !onlyMarked)
            texts.push_back(row.cells.front().text.trimmed().toStdString());
    }
    return texts;
}

}  // namespace

Texts shownRows(const TTableBox& box)
{
    return firstColumn(box, false);
}

Texts markedRows(const TTableBox& box)
{
    return firstColumn(box, true);
}

ListFixture::ListFixture()
{
    // Once found off, the trace stays off for the process, so it is on in every test that may filter.
    setSetting("LOG", "On", "1");
    addEntry("WORK", QueueBase::Outgoing);
    addEntry("ARCH_OUT", QueueBase::OutgoingArchive);
    addEntry("ARCH_IN", QueueBase::IncomingArchive);

    // Gives the same one-section form whatever name is asked for.
    const auto load = [this](std::string_view) {
        auto form = std::make_unique<wxf::WXF>();
        form->inits.push_back({formSection});
        form->addDialog(formSection);
        return form;
    };
    // The test looks at the form in onForm, and the form then ends as cancelled.
    const auto run = [this](wxf::WXDialog& page) {
        onForm(page);
        return wxf::cancelWXF();
    };
    const auto set = [this](wxf::WXObject&, const WinText& text, wxf::ViewText) {
        viewsSet.push_back(platform::toUtf8(text));
    };
    wxf::wxfSetWXFFunctions({.setView = set, .loadResource = load, .runDialog = run});
}

ListFixture::~ListFixture()
{
    // The functions set in the constructor hold this fixture's address, so they must not outlive
    // it.
    wxf::wxfSetWXFFunctions({});
}

void ListFixture::addEntry(const std::string& name, QueueBase base)
{
    const auto take = [this](const auto& self, contracts::Origin, contracts::Transfer transfer, const auto& walk) {
        return entries.copyDocs(self, transfer, walk);
    };
    shell._RegisterEntry(
        {.name = name, .query = [](const auto&, auto) { return true; }, .call = take, .tag = static_cast<int>(base)});
}

Screen& ListFixture::show(QueueBase base)
{
    // A test may show several bases in turn. The former screen is deactivated first, and the
    // helpers then act on the new one.
    if (screen)
        entries.deactivateStd(*screen);
    const bool outgoing = base == QueueBase::Outgoing || base == QueueBase::OutgoingArchive;
    screen = static_cast<Screen*>(
        entries.createStd(shell, {base, outgoing ? account::getSendPath() : account::getRecievePath(),
                                  outgoing ? contracts::Origin::Outgoing : contracts::Origin::Incoming, "WORK"}));
    list().insertFieldCol(screen->table().field("COMMENT"), 40, "Комментарий"_dos);
    screen->table().resumeOpen();
    entries.activateStd(*screen);
    test::showActive(shell.window);
    // Key presses go to the widget that has the focus.
    list().setFocus();
    return *screen;
}

bool ListFixture::send(Command code, std::string_view text)
{
    contracts::ModuleEvent event{code, std::string(text)};
    screen->onCommand(event);
    return event.code == Command::None;
}

std::string ListFixture::addOrder(std::string_view comment, std::string_view lines)
{
    // The lines begin inside the first payment; a further [PAYMENT] among them starts another.
    return queueDocument(kPaymentType, "[PAYMENT]\n" + std::string(lines), comment);
}

void ListFixture::setColumn(std::string_view column, std::string_view value, QueueBase base)
{
    queue(base).row().setText(column, value);
    // A failed assertion leaves this helper only, and the test goes on.
    ASSERT_TRUE(queue(base).updateRecord());
}

void ListFixture::addArchive()
{
    // The placeholder files bring the two folders into being.
    folder.write("OLD/SEND/.keep", "");
    folder.write("OLD/RECEIVE/.keep", "");
    account::ArchBase& archives = *account::openArchBase();
    archives.field("NUM") = "7";
    archives.field("PATH") = folder.path("OLD");
    ASSERT_TRUE(archives.insertRecord());
    archives.getFirst();
    // The number after @ is the archive's NUM.
    addEntry("ARCH_OUT@7", QueueBase::OutgoingArchive);
    addEntry("ARCH_IN@7", QueueBase::IncomingArchive);
}

void ListFixture::markFromTop(int count)
{
    // Goes to the top first. Each Insert then turns the mark of its row over and moves down one
    // row, so a second call can take marks off.
    test::pressKey(Qt::Key_PageUp, Qt::ControlModifier);
    for (; count > 0; --count)
        test::pressKey(Qt::Key_Insert);
}

void ListFixture::filterOrders()
{
    // Toggling a type that is already marked would unmark it, so repeated calls leave it alone.
    if (!list().filterTask().hasType(kPaymentType))
        list().filterTask().entries.front().toggle();
    list().applyFilter();
}

}  // namespace docdesk
