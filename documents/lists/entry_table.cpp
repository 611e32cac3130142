/*
 * Gives other libraries one shared object through which they create table boxes and screens,
 * switch between screens and walk the selected documents. createStd makes a screen, activateStd
 * shows it and makes it current, and the selection calls act on whichever screen is current at
 * that moment. The current screen, the quick-view pane and the tool window are held by pointers
 * that turn null when Qt destroys their object, so the code tests them before it uses them. The
 * exported functions at the end reach the same object.
 */
#include "documents/lists/entry_table.h"

#include "account/move_notes.h"
#include "account/query_table.h"
#include "documents/lists/screen.h"
#include "documents/lists/transfer.h"
#include "documents/quickview/quick_view.h"
#include "documents/services/plugin_choice.h"
#include "documents/services/tool_window.h"
#include "platform/os/export_guard.h"

namespace docdesk {
namespace {

using contracts::SelectedDoc;
using contracts::std_control;
using contracts::Transfer;

// The cast is unchecked: it holds because createStd makes its controls as Screen objects, so a
// control of another class must not be passed in.
Screen& asScreen(std_control& control)
{
    return static_cast<Screen&>(control);
}

/// All that the screens share. It owns no window, and makes none until a screen asks: console programs load it too.
class EntryTable final : public contracts::StdEntryTable, public contracts::StdControlTable {
public:
    StdControlTable& controls() override { return *this; }

    contracts::TableBox& createTableBox(QWidget& host, core::DTable& table, contracts::TableBoxOptions options) override
    {
        auto* box = new TTableBox(host, table);
        if (options.withMarker)
            box->addMarker(std::make_unique<core::TCollectionMarker>(table), true);
        box->onAction = std::move(options.onAction);
        box->onSelection = std::move(options.onSelection);
        return *box;
    }

    std_control* createStd(contracts::RegistrationTable& shell, contracts::ListDescription description) override
    {
        // Before any list shows a document that a crashed move left in two of them.
        account::settleMoves();
        account::QueryTable* table = account::openBase(description.base);
        // The table is tested before the pane is made, so a base that does not open leaves no new
        // window behind.
        if (!table)
            return nullptr;
        if (!pane_)
            pane_ = new TQuickView(shell.viewPanel());

        auto* list = new TDlgListBox(shell, *table, description.base, description.folder, *pane_);
        table->close();
        // The caller does not own the result: the screen is a QObject child of its list and is
        // deleted with it.
        return new Screen(shell, *list, std::move(description), *this);
    }

    void activateStd(std_control& control) override
    {
        Screen& screen = asScreen(control);
        current_ = &screen;
        screen.menu().load();
        screen.list().showList();
        // The old tool window goes first, since tools_ holds a single pointer and overwriting it
        // would leave that window open.
        closeTools();
        tools_ = TFormTool::open(screen.menu(), *screen.list().window());
    }

    void deactivateStd(std_control& control) override
    {
        // current_ stays set here, so a hidden screen remains the current one until another takes
        // its place or it is destroyed.
        closeTools();
        control.list().hideList();
        if (pane_) {
            pane_->removeLines();
            pane_->drawView();
        }
    }

    void setCurrentStd(std_control& control) override { current_ = &asScreen(control); }
    [[nodiscard]] std_control* current() const { return current_; }

    const SelectedDoc* firstSelected() override { return selected(&TDlgListBox::getFirstSelected); }
    const SelectedDoc* nextSelected() override { return selected(&TDlgListBox::getNextSelected); }

    contracts::DocumentWalk selection() override
    {
        // Both steps look up the current screen when they are called, so changing it halfway makes
        // the walk go on in another list.
        return {[this] { return firstSelected(); }, [this] { return nextSelected(); }};
    }

    bool offerPlugin(contracts::RegistrationTable& shell, std::string_view section, std::string_view id,
                     const contracts::PluginRun& run) override
    {
        return docdesk::offerPlugin(shell, section, id, run);
    }

    bool copyDocs(const contracts::ModuleEntry& target, Transfer transfer, const contracts::DocumentWalk& walk) override
    {
        return docdesk::copyDocs(target, transfer, walk);
    }

    contracts::CopiedFile copyDocFile(const SelectedDoc& source, const SelectedDoc& target, Transfer transfer,
                                      std::string_view fileName, std::string_view newName) override
    {
        return docdesk::copyDocFile(source.folder, target.folder, transfer, fileName, newName);
    }

    std::string getArchPath(std_control& control) override { return control.folder(); }
    bool findArch(std::string_view entryName) override { return docdesk::findArch(entryName); }

    bool setCurArch(std_control& control, account::QueueBase direction) override
    {
        const auto archive = currentArchive();
        return archive && asScreen(control).list().setArchPath(*archive, direction);
    }

    void showTools(bool visible)
    {
        if (tools_)
            tools_->setVisible(visible);
    }

private:
    const SelectedDoc* selected(bool (TDlgListBox::*step)())
    {
        if (!current_ || !(current_->list().*step)())
            return nullptr;
        // One buffer serves both steps: after nextSelected, the pointer that firstSelected
        // returned shows the second document, so a caller that needs both must copy the first.
        selected_ = {&current_->table(), current_->folder(), current_->base()};
        return &selected_;
    }

    void closeTools()
    {
        if (tools_)
            tools_->dismiss();
        tools_.clear();
    }

    QPointer<Screen> current_;
    QPointer<TQuickView> pane_;
    QPointer<TFormTool> tools_;
    SelectedDoc selected_;
};

EntryTable& entryTable()
{
    static EntryTable table;
    return table;
}

}  // namespace

EXPORTED contracts::StdEntryTable* _GET_ENTRY()
{
    return platform::guardExport(static_cast<contracts::StdEntryTable*>(nullptr), [&] { return &entryTable(); });
}
CHECK_EXPORT(contracts::kGetEntry, _GET_ENTRY);

EXPORTED std_control* _getCurrentSTD()
{
    return platform::guardExport(static_cast<std_control*>(nullptr), [&] { return entryTable().current(); });
}
CHECK_EXPORT(contracts::kGetCurrentStd, _getCurrentSTD);

EXPORTED void _VISIBLE_TOOLS(bool visible)
{
    platform::guardExport([&] { entryTable().showTools(visible); });
}
CHECK_EXPORT(contracts::kVisibleTools, _VISIBLE_TOOLS);

}  // namespace docdesk
