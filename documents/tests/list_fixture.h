#pragma once

#include "documents/lists/entry_table.h"
#include "documents/lists/screen.h"
#include "tests/support/qt/windows.h"
#include "tests/support/screens/recording_shell.h"
#include "tests/support/user/user_folder.h"
#include "view/form.h"

#include <gmock/gmock.h>

namespace docdesk {

using account::QueueBase;
using contracts::Command;
using test::Texts;
using testing::ElementsAre;
using testing::IsEmpty;

/// The first column of the page, and of its marked rows.
Texts shownRows(const TTableBox& box);
Texts markedRows(const TTableBox& box);

/// The first widget of a class that has no meta-object of its own.
template <class Widget>
Widget& childOf(const QWidget& parent)
{
    for (QWidget* child : parent.findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<Widget*>(child))
            return *found;
    }
    throw std::logic_error("no such widget");
}

/// A user folder, a shell whose entries take documents, and a form player that shows any form as one empty page.
class ListFixture : public testing::Test, protected test::UserFolder {
protected:
    ListFixture();
    ~ListFixture() override;

    /// Shows a screen with the comments of that base, and gives it the keyboard.
    Screen& show(QueueBase base = QueueBase::Outgoing);

    /// True when the screen has handled it.
    bool send(Command code, std::string_view text = {});

    /// Queues an order with those lines, and returns its file's name.
    std::string addOrder(std::string_view comment, std::string_view lines = "SUM = 100\n");

    /// Changes the base's current row.
    static void setColumn(std::string_view column, std::string_view value, QueueBase base = QueueBase::Outgoing);

    /// Registers archive 7 in the folder OLD, with the entries ARCH_OUT@7 and ARCH_IN@7.
    void addArchive();

    [[nodiscard]] TDlgListBox& list() const { return screen->list(); }
    void markFromTop(int count);

    /// Sets a filter that lets all orders pass.
    void filterOrders();

    contracts::StdEntryTable& entries = *_GET_ENTRY();
    test::RecordingShell shell;
    Screen* screen = nullptr;

    std::string formSection = "PAYMENT";
    std::function<void(wxf::WXDialog&)> onForm;
    Texts viewsSet;

private:
    void addEntry(const std::string& name, QueueBase base);
};

}  // namespace docdesk
