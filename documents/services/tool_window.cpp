/*
 * Builds a small floating window with a button for each quick command of a user menu and runs the
 * command that is clicked. The constructor flows the buttons into rows, open decides whether there
 * is anything to show and restores the place, and dismiss stores the place in the same window
 * record.
 */
#include "documents/services/tool_window.h"

#include "account/user.h"
#include "documents/services/user_menu.h"
#include "documents/services/window_state.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/ui/text.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QToolButton>

namespace docdesk {
namespace {

constexpr std::string_view kStateName = "Tools";

constexpr int kWidestRow = 480;
constexpr int kButtonPadding = 12;

// Without settings, or without the key, the window counts as switched on.
bool isSwitchedOff()
{
    const core::TaskINI* settings = account::getZBR_INIT();
    return settings && settings->record("Interface").asInt("quickMenu", 1) == 0;
}

}  // namespace

TFormTool::TFormTool(const UserMenu& menu, QWidget& mainWindow)
    : QWidget(&mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus)
{
    setWindowTitle(" ");
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The bold font has to be set before the loop, because the buttons' heights and widths are
    // measured with this widget's font metrics.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins({});
    rows->setSpacing(0);
    rows->setSizeConstraint(QLayout::SetFixedSize);

    QHBoxLayout* row = nullptr;
    int rowWidth = 0;
    for (const core::SimpleRecord& item : menu.quickButtons()) {
        auto* button = new QToolButton(this);
        button->setText(ui::toQString(item.asString("Name")));
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(fontMetrics().height() + kButtonPadding);
        // The item is copied but the menu is only referenced, so the menu must outlive the window.
        connect(button, &QToolButton::clicked, this, [&menu, item] { menu.run(item); });

        const int width = fontMetrics().horizontalAdvance(button->text()) + kButtonPadding;
        // With widths of 200, 200 and 100 the third would make 500, more than 480, and opens a new
        // row. A single button wider than the limit still gets a row of its own.
        if (!row || rowWidth + width > kWidestRow) {
            rows->addLayout(row = new QHBoxLayout);
            rowWidth = 0;
        }
        row->addWidget(button);
        rowWidth += width;
        // Line ends the row after this button, however much room is left.
        if (item.asInt("Line") != 0)
            row = nullptr;
    }
}

TFormTool* TFormTool::open(const UserMenu& menu, QWidget& mainWindow)
{
    if (menu.quickButtons().empty() || isSwitchedOff())
        return nullptr;

    auto* window = new TFormTool(menu, mainWindow);
    // A record without Top has no stored place yet. A point that lies on no present screen, such
    // as one on a monitor since unplugged, is ignored too.
    if (const core::SimpleRecord* place = storedWindowState(kStateName); place && place->has("Top")) {
        if (const QPoint point(place->asInt("Left"), place->asInt("Top")); QGuiApplication::screenAt(point))
            window->move(point);
    }
    window->show();
    return window;
}

void TFormTool::dismiss()
{
    if (core::SimpleRecord* place = storedWindowState(kStateName)) {
        place->add("Top", y());
        place->add("Left", x());
    }
    hide();
    deleteLater();
}

}  // namespace docdesk
