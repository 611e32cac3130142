/*
 * Builds the main window from a toolbar, a tree beside two stacked panels and a status bar, and
 * keeps its layout between sessions. The constructor sets default sizes, which loadState overrides
 * from the stored record and saveState writes back. Tree and panels sit in two nested splitters,
 * sized through setPaneSize both at the start and on loading.
 */
#include "shell/window/frame.h"

#include "platform/ui/application.h"
#include "platform/ui/help.h"
#include "shell/window/entry_tree.h"
#include "shell/window/local_config.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace shell {
namespace {

constexpr int kWindowHelpTopic = 10;
constexpr int kTreeHelpTopic = 1000;

constexpr char kStateRecord[] = "State";
constexpr int kMillisecondsPerHintUnit = 100;

constexpr QSize kWindowSize(1100, 700);
constexpr QSize kButtonPicture(32, 32);
constexpr int kToolbarHeight = 65;
constexpr int kTreeWidth = 250;
constexpr int kViewHeight = 190;
constexpr int kLeastTableHeight = 64;

QWidget* makePanel()
{
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setBackgroundRole(QPalette::Base);
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    return panel;
}

/// Gives one of a splitter's two panes a size; the other one stretches.
void setPaneSize(QSplitter& splitter, int pane, int size)
{
    if (size <= 0)
        return;
    QList<int> sizes(2, size);
    splitter.setSizes(sizes);
    // Factor 0 lets the sized pane keep its size when the window grows; 1 - pane is the other one.
    // QSplitter ignores a factor for a pane that has not been added yet, so the widgets must go in
    // first.
    splitter.setStretchFactor(pane, 0);
    splitter.setStretchFactor(1 - pane, 1);
}

}  // namespace

Frame::Frame()
    : toolbar(addToolBar(QString())), tree(new EntryTree), tablePanel(makePanel()), viewPanel(makePanel()),
      markedCount(new QLabel), information(new QLabel), person(new QLabel), sum(new QLabel),
      columns_(new QSplitter(Qt::Horizontal)), rows_(new QSplitter(Qt::Vertical))
{
    setContextMenuPolicy(Qt::PreventContextMenu);
    ui::setHelpTopic(*this, kWindowHelpTopic);
    ui::setHelpTopic(*tree, kTreeHelpTopic);
    toolbar->setMovable(false);
    toolbar->setMinimumHeight(kToolbarHeight);
    toolbar->setIconSize(kButtonPicture);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    tablePanel->setMinimumHeight(kLeastTableHeight);
    viewPanel->setFont(ui::monospacedFont());
    // The panels and the tree have no parent so far: each splitter takes ownership of what is
    // added to it, and the window of columns_.
    rows_->addWidget(tablePanel);
    rows_->addWidget(viewPanel);
    columns_->addWidget(tree);
    columns_->addWidget(rows_);
    rows_->setChildrenCollapsible(false);
    columns_->setChildrenCollapsible(false);
    setCentralWidget(columns_);
    fillStatusBar();

    setPaneSize(*columns_, 0, kTreeWidth);
    setPaneSize(*rows_, 1, kViewHeight);
    const QRect desktop = screen()->availableGeometry();
    resize(kWindowSize.boundedTo(desktop.size()));
    // On a free desktop of 1920 by 1080 the centres are (959, 539) and (549, 349), so the window
    // goes to (410, 190).
    move(desktop.center() - rect().center());
}

void Frame::fillStatusBar()
{
    const struct {
        QLabel* label;
        int width;
        int stretch;
    } panels[] = {
        {markedCount, 120, 0}, {information, 140, 0}, {person, 140, 0}, {sum, 270, 1}, {new QLabel("Финдеск"), 50, 0},
    };
    for (const auto& [label, width, stretch] : panels) {
        // Without this, a text that looks like markup would be rendered as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(qMax(width, label->sizeHint().width()));
        label->setAlignment(stretch ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        statusBar()->addPermanentWidget(label, stretch);
    }
}

void Frame::loadState()
{
    loadLocalConfig();
    const core::SimpleRecord& state = getLocalConfig(kStateRecord);
    // A value of 25 gives 2500 ms. The cap keeps the product within int, and zero or less leaves
    // the default.
    if (const int pause = state.asInt("HintPause"); pause > 0)
        hintMilliseconds = qMin(pause, INT_MAX / kMillisecondsPerHintUnit) * kMillisecondsPerHintUnit;
    // saveState writes this value each time, so an empty one is taken as no stored layout and the
    // default sizes stay.
    if (state.asString("Maximized").empty())
        return;

    // The screen on which the window was left may be gone.
    const QRect place(state.asInt("Left"), state.asInt("Top"), state.asInt("Width"), state.asInt("Height"));
    // A window left at 1920 with a width of 1100 has its centre at x 2469; with only one screen
    // 1920 wide, that point is on none and the place is ignored.
    if (place.isValid() && QGuiApplication::screenAt(place.center()))
        setGeometry(place);
    if (state.asInt("Maximized"))
        setWindowState(Qt::WindowMaximized);
    setPaneSize(*columns_, 0, state.asInt("Width1"));
    setPaneSize(*rows_, 1, state.asInt("Height2"));
}

void Frame::saveState() const
{
    core::SimpleRecord& state = getLocalConfig(kStateRecord);
    state.add("Maximized", isMaximized());
    // A maximised window's geometry is not its normal place, so it is kept out of the record.
    if (!isMaximized()) {
        state.add("Top", geometry().top());
        state.add("Left", geometry().left());
        state.add("Width", width());
        state.add("Height", height());
    }
    state.add("Width1", tree->width());
    state.add("Height2", viewPanel->height());
    saveLocalConfig();
}

void Frame::showTools(bool visible)
{
    if (visibleTools)
        visibleTools(visible);
    // An open modal dialog keeps the keyboard.
    if (visible && isVisible() && !QApplication::activeModalWidget())
        activateWindow();
}

}  // namespace shell
