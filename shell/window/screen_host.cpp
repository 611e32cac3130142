// The host's register of entries and its plain services. Selection and events are in screen_host_events.cpp.

#include "shell/window/screen_host.h"

#include "kernel/data/binding/binding.h"
#include "kernel/data/values/money.h"
#include "platform/os/format_text.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"
#include "shell/commands/command_runner.h"
#include "shell/user_files.h"
#include "shell/window/entry_tree.h"
#include "shell/window/frame.h"
#include "shell/window/popup_menu.h"
#include "view/messages.h"

#include <QLabel>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

namespace shell {
namespace {

using contracts::Command;

constexpr int kNarrowScreen = 800;
constexpr int kNarrowButton = 80;
constexpr int kWideButton = 96;

}  // namespace

ScreenHost::ScreenHost(Frame& frame, std::function<bool()> requestExit)
    : frame_(frame), requestExit_(std::move(requestExit))
{
    frame_.tree->setHandlers({
        .pick = [this](QTreeWidgetItem& node) { select(find(&node)); },
        .contextMenu = [this](QPoint point) { runContextMenu(point); },
        .dragOver = [this](QTreeWidgetItem* node) { return dragOver(node); },
    });
}

ScreenHost::~ScreenHost()
{
    destroyEntries();
    // The tree belongs to the frame and outlives the host, and its handlers hold a pointer to this
    // host. Left in place, a late click or drag would call a destroyed object.
    frame_.tree->setHandlers({});
}

bool ScreenHost::loadModules()
{
    const core::SimpleTask list = readLocalisedUserFile("mod_plug.ini");
    if (!list.has("MODULE")) {
        wxf::wxfErrorMessage("Невозможно прочитать список модулей"_dos);
        return false;
    }
    // Modules start in the order of the list. One whose function is not found is skipped, and
    // loading still succeeds; only a missing MODULE section makes it fail.
    for (const core::SimpleRecord& module : list.section("MODULE")) {
        const std::string name = module.asString("Func");
        if (auto* start = core::getFunction(module.asString("File"), contracts::ScreenModuleExport{name}))
            start(*this);
    }
    return true;
}

InterfacePtr ScreenHost::find(std::string_view name) const
{
    const auto found = std::ranges::find_if(interfaces_, [&](const auto& each) { return each->entry.name == name; });
    return found == interfaces_.end() ? nullptr : *found;
}

InterfacePtr ScreenHost::find(const QTreeWidgetItem* node) const
{
    const auto found = std::ranges::find(interfaces_, node, &ModuleInterface::node);
    return found == interfaces_.end() ? nullptr : *found;
}

// Top-level entries go to the back of the list and children to the front, so a child stands before
// its parent. Registering A, its child A1, B and its child B1 gives B1, A1, A, B. destroyEntries
// removes from the front and relies on this, since deleting a tree node also deletes the nodes
// below it.
bool ScreenHost::_RegisterEntry(const contracts::ModuleEntry& entry)
{
    const auto added = std::make_shared<ModuleInterface>(ModuleInterface{entry});
    if (entry.parent.empty()) {
        added->node = new QTreeWidgetItem(frame_.tree);
        // lastCommands_ follows top-level entries only: buttons added after a child was registered
        // still go to the latest top-level entry.
        lastCommands_ = added->commands = std::make_shared<CommandSet>();
        interfaces_.push_back(added);
    } else {
        const InterfacePtr parent = find(entry.parent);
        // A parent has to be registered first; otherwise nothing is added to the tree or the list.
        if (!parent)
            return false;
        added->node = new QTreeWidgetItem(parent->node);
        added->commands = parent->commands;
        parent->node->setExpanded(true);
        interfaces_.push_front(added);
    }
    added->node->setText(0, ui::toQString(entry.caption));
    added->node->setIcon(0, ui::icon(entry.picture));
    return true;
}

bool ScreenHost::_RenameEntry(std::string_view name, const WinText& caption)
{
    const InterfacePtr renamed = find(name);
    if (!renamed)
        return false;
    renamed->entry.caption = caption;
    renamed->node->setText(0, ui::toQString(caption));
    return true;
}

bool ScreenHost::_DeleteEntry(std::string_view name)
{
    const InterfacePtr doomed = find(name);
    if (doomed)
        remove(doomed);
    return doomed != nullptr;
}

void ScreenHost::destroyEntries()
{
    // The selection is cleared before the callback runs, so a call back into the host, such as
    // _EnableCmd, finds nothing selected. On a second call both steps have nothing to do, which
    // matters because run() and the destructors all come here.
    if (const InterfacePtr last = std::exchange(selected_, nullptr); last && last->entry.deactivate)
        last->entry.deactivate(last->entry, nullptr);
    // The front is fetched anew each time, as remove changes the list under the loop.
    while (!interfaces_.empty())
        remove(interfaces_.front());
}

void ScreenHost::_AddButton(const WinText& caption, Command code, std::string_view picture, contracts::HotKey hotKey)
{
    // The weak pointer is empty before the first top-level entry and after the last one's set is
    // gone; the button is then dropped.
    const std::shared_ptr<CommandSet> commands = lastCommands_.lock();
    if (!commands)
        return;
    // A caption alone makes a button, a caption with a key makes both, and a key alone makes no
    // button. With neither, the code becomes the entry's default command.
    if (caption.empty() || hotKey != contracts::kNoHotKey)
        _AddButton(code, hotKey);
    if (caption.empty())
        return;

    // "Send|Send the document" gives the caption "Send" and the rest as its tooltip. Without a bar
    // the tooltip is empty, and Qt shows the caption instead.
    const QString texts = ui::toQString(caption);
    QAction* action = frame_.toolbar->addAction(ui::icon(picture), texts.section('|', 0, 0));
    action->setToolTip(texts.section('|', 1));
    action->setVisible(false);
    QObject::connect(action, &QAction::triggered, &frame_, [this, code] { sendFromToolbar(code); });
    commands->buttons.push_back({code, action});

    QWidget* button = frame_.toolbar->widgetForAction(action);
    // A screen exactly 800 wide still counts as narrow and gets 80. Either width is only a
    // minimum, which a longer caption exceeds.
    const int width = frame_.screen()->size().width() > kNarrowScreen ? kWideButton : kNarrowButton;
    button->setMinimumWidth(qMax(width, button->sizeHint().width()));
    button->setToolTipDuration(frame_.hintMilliseconds);
}

void ScreenHost::_AddButton(Command code, contracts::HotKey hotKey)
{
    const std::shared_ptr<CommandSet> commands = lastCommands_.lock();
    if (!commands)
        return;
    // The last code given without a key wins, while keys accumulate.
    if (hotKey == contracts::kNoHotKey)
        commands->defaultCommand = code;
    else
        commands->hotKeys.push_back({code, hotKey});
}

void ScreenHost::_EnableCmd(Command code, bool enable)
{
    // Only buttons now on the toolbar are reached. For a child that does not share its parent's
    // buttons, the request has no effect.
    const CommandSet* shown = selected_ ? selected_->shownButtons() : nullptr;
    if (QAction* button = shown ? shown->button(code) : nullptr)
        button->setEnabled(enable);
}

std::optional<std::string> ScreenHost::FirstEntryName()
{
    walkPosition_ = 0;
    return NextEntryName();
}

std::optional<std::string> ScreenHost::NextEntryName()
{
    QTreeWidgetItemIterator node(frame_.tree);
    // The walk keeps a count, not a pointer into the tree, so it holds nothing that could dangle
    // between calls. It follows the tree from top to bottom, parents before children, unlike
    // interfaces_. Nodes added or deleted above the position shift it.
    node += walkPosition_;
    if (!*node)
        return std::nullopt;
    ++walkPosition_;
    // Relies on each node in the tree having a registered entry, for the result of find is not
    // checked.
    return find(*node)->entry.name;
}

QWidget& ScreenHost::tablePanel()
{
    return *frame_.tablePanel;
}

QWidget& ScreenHost::viewPanel()
{
    return *frame_.viewPanel;
}

std::optional<int> ScreenHost::_RunPopupMenu(const contracts::PopupMenu& menu, contracts::ScreenPoint point)
{
    return runPopupMenu(menu, point);
}

void ScreenHost::_SetSelected(int count)
{
    const WinText text = formatText("%s: %d"_win, localised("MARK", "Отмечено"_win), count);
    frame_.markedCount->setText(count == 0 ? QString() : ui::toQString(text));
}

void ScreenHost::_SetInformation(const WinText& text)
{
    frame_.information->setText(ui::toQString(text));
}

void ScreenHost::_SetSumCount(std::string_view sum, int count)
{
    const WinText text = formatText("ПлП %d. %s: %s"_win, count, localised("SUMM", "Сумма"_win), DOS2WIN(sum));
    // The sum decides, not the count: a sum equal to an empty Money clears the label even when
    // documents are counted.
    frame_.sum->setText(core::Money(sum) == core::Money() ? QString() : ui::toQString(text));
}

void ScreenHost::SetDragData(contracts::Origin origin)
{
    dragOrigin_ = origin;
    // A target left from an earlier drag must not be taken for this one's.
    dropTarget_.clear();
}

bool ScreenHost::dragOver(const QTreeWidgetItem* node)
{
    const InterfacePtr target = find(node);
    // The selected entry is refused without being asked; another one must accept the origin
    // through its query callback. dropTarget_ keeps the last accepted name and is emptied by a
    // refusal or by leaving the nodes.
    const bool accepted = target && target != selected_ && QueryEntry(target->entry.name, dragOrigin_);
    dropTarget_ = accepted ? target->entry.name : std::string();
    return accepted;
}

bool ScreenHost::QueryEntry(std::string_view name, contracts::Origin origin)
{
    const InterfacePtr asked = find(name);
    // An unknown name or an entry without a query callback counts as a refusal; CallEntry treats a
    // missing call callback the same way.
    return asked && asked->entry.query && asked->entry.query(asked->entry, origin);
}

bool ScreenHost::CallEntry(std::string_view name, contracts::Origin origin, contracts::Transfer transfer,
                           const contracts::DocumentWalk& walk)
{
    const InterfacePtr called = find(name);
    return called && called->entry.call && called->entry.call(called->entry, origin, transfer, walk);
}

bool ScreenHost::_callXTM(const contracts::MenuCommand& command)
{
    return runCommand(command);
}

}  // namespace shell
