#include "formplayer/form_window.h"

#include "contracts/form_player.h"
#include "formplayer/controls/appearance.h"
#include "formplayer/controls/buttons.h"
#include "formplayer/controls/combo_box.h"
#include "formplayer/designed_events.h"
#include "formplayer/library_call.h"
#include "kernel/data/io/paths.h"
#include "platform/os/file_system.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"
#include "shell/controls/exit_check.h"
#include "view/session.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace formdesk {
namespace {

constexpr QSize kDefaultOuterSize(470, 333);
constexpr char kDesignedSizeKey[] = "DesignedSize";

// What a design's Width and Height count beside the client area.
constexpr QSize kWindowFrame(8, 27);
constexpr int kMenuHeight = 19;

QSize clientSizeOf(const Component& form)
{
    const auto sizeOf = [&](std::string_view width, std::string_view height, QSize otherwise) {
        return QSize(form[width].number() > 0 ? form[width].number() : otherwise.width(),
                     form[height].number() > 0 ? form[height].number() : otherwise.height());
    };
    const QSize menu(0, form["Menu"].identifier().empty() ? 0 : kMenuHeight);
    return sizeOf("ClientWidth", "ClientHeight", sizeOf("Width", "Height", kDefaultOuterSize) - kWindowFrame - menu);
}

/// Asks for the designed size, and scrolls when it gets less.
class ClientArea : public QScrollArea {
public:
    ClientArea(QWidget* canvas, QSize designed) : designed_(designed)
    {
        setFrameShape(NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setWidget(canvas);
    }

    QSize sizeHint() const override { return designed_; }

private:
    QSize designed_;
};

using ButtonTest = std::function<bool(const CButton&)>;

/// The first button that the user could click; containers with fewer controls than `leastContents` are not searched.
CButton* findButton(const Controls& controls, const ButtonTest& fits, std::size_t leastContents = 1)
{
    for (FormControl* control : controls) {
        auto* button = dynamic_cast<CButton*>(control);
        if (button && button->isAvailable() && fits(*button))
            return button;
        if (control->contents.size() < leastContents)
            continue;
        if (CButton* inner = findButton(control->contents, fits, leastContents))
            return inner;
    }
    return nullptr;
}

void showProperties(QWidget* subject)
{
    callLibrary(contracts::kPropertyEditorLibrary, contracts::kShowProp, subject);
}

}  // namespace

/// Holds back a request to close while the engine, a script or a library is at work.
class TfmGen::Command {
public:
    explicit Command(TfmGen& window) : window_(window) { ++window_.runningCommands_; }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    ~Command()
    {
        if (--window_.runningCommands_ == 0)
            window_.scheduleClose();
    }

private:
    TfmGen& window_;
};

std::unique_ptr<TfmGen> TfmGen::load(std::string_view fileName)
{
    const std::optional<std::string> bytes = platform::readFile(fileName);
    if (!bytes)
        return nullptr;
    try {
        auto window = std::make_unique<TfmGen>(readFormFile(*bytes));
        window->placementGroup_ = ui::fromCp866(core::getFileName(fileName)).toLower();
        return window;
    } catch (const FormError&) {
        return nullptr;
    }
}

bool TfmGen::showModeless(std::string_view fileName, QWidget* owner)
{
    TfmGen* window = load(fileName).release();
    if (!window)
        return false;
    window->setParent(owner, window->windowFlags());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->prepareFirstShow();
    window->show();
    return true;
}

TfmGen::TfmGen(FormPage page) : design_(std::move(page.root)), canvas_(new QWidget)
{
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(design_["Caption"].as<WinText>() ? ui::toQString(design_["Caption"].text()) : "fmGen");
    layOut();
    controls_ = buildPage(design_, *canvas_);
    for (FormControl* control : flattened(controls_))
        bindEvents(*control);
    ui::handleHotKeys(*this, [this](ui::HotKey key) { return actionOf(key); });
    for (FormPage& child : page.children)
        childForms_.push_back(std::make_unique<TfmGen>(std::move(child)));
}

TfmGen::~TfmGen()
{
    // The controls refer to the design and to this window's handlers.
    form_ = nullptr;
    controls_.clear();
    delete canvas_;
}

void TfmGen::layOut()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(new ClientArea(canvas_, clientSizeOf(design_)), 1);
    column->setMenuBar(buildMenuBar(design_, [this](const QAction& entry, const Component& item) {
        if (item["OnClick"].identifier() == "MenuClickClick")
            MenuClickClick(entry);
        else if (item["OnClick"].identifier() == "PropertyClick")
            PropertyClick(item);
    }));
    canvas_->setFont(defaultFormFont());
    applyAppearance(*canvas_, design_);
}

/// Late, because lists get their grids with the document, and a document's module may add a panel of its own.
void TfmGen::prepareFirstShow()
{
    if (std::exchange(shownBefore_, true))
        return;
    QWidget* first = applyTabOrder(controls_);
    if (QWidget* designed = referencedWidget(*canvas_, design_["ActiveControl"]); designed && designed->isEnabled())
        first = designed;
    if (first && !focusWidget())
        controls::focusUnchecked(*first);

    const std::string_view border = design_["BorderStyle"].identifier();
    const bool sizeable = border.empty() || border.starts_with("bsSize");
    const QSize room = screen()->availableSize() - kWindowFrame;
    resize(sizeHint().boundedTo(room));
    if (!sizeable && size() == sizeHint())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    if (placementGroup_.isEmpty())
        return;

    // The size that the user gave an earlier edition of the form could hide part of this one.
    const bool keepsSize = sizeable && ui::storedValue(placementGroup_, kDesignedSizeKey).toSize() == sizeHint();
    ui::storeValue(placementGroup_, kDesignedSizeKey, sizeHint());
    ui::rememberPlacement(*this, placementGroup_, keepsSize ? ui::Placement::PositionAndSize : ui::Placement::Position);
}

int TfmGen::run()
{
    prepareFirstShow();
    scheduleClose();  // the on-open command may have asked for it already
    return exec();
}

void TfmGen::bindEvents(FormControl& control)
{
    control.onChange = [this, &control] {
        if (!settingValue_ || control.widget().parentWidget() != canvas_)
            ChangeEvent(control);
    };
    if (control.holdsData())
        control.bindExit([this, &control] { return closeRequest_ || ReleaseEvent(control); });

    std::string_view click = control.design["OnClick"].identifier();
    if (dynamic_cast<CButton*>(&control))
        click = "ButtonClick";
    else if (dynamic_cast<CCheckBox*>(&control) || dynamic_cast<CCheckGroup*>(&control))
        click = "ChangeEvent";
    control.onClick = [this, &control, click] { runHandler(click, control); };
    watchDesignedEvents(control, [this, &control](std::string_view handler) { runHandler(handler, control); });
}

/// The other handlers that a design may name are the designer's, and do nothing here.
void TfmGen::runHandler(std::string_view name, FormControl& control)
{
    if (name == "ChangeEvent")
        ChangeEvent(control);
    else if (name == "ReleaseEvent")
        ReleaseEvent(control);
    else if (auto* button = dynamic_cast<CButton*>(&control); button && name == "ButtonClick")
        ButtonClick(*button);
    else if (auto* combo = dynamic_cast<CComboBox*>(&control); combo && name == "DropDownEvent")
        combo->refreshList();
}

void TfmGen::setView(FormControl& control, const WinText& text, wxf::ViewText meaning)
{
    const QScopedValueRollback quiet(settingValue_, true);
    control.setView(text, meaning);
}

bool TfmGen::checkView(FormControl& control)
{
    // A hot key saves without leaving the field, so nothing has looked at the date being typed in it.
    return control.finishTyping() && (!control.design["CheckOnSave"].flag() || ReleaseEvent(control));
}

void TfmGen::ChangeEvent(FormControl& control)
{
    if (!control.object || !form_)
        return;
    const Command running(*this);
    if (const std::string command = control.dosText("ChangeEvent"); !command.empty())
        wxf::wxfCommand(control.object, command, wxf::ViewEvent::Change);
    if (design_["CheckOnCancel"].flag() && form_->currentDialog)
        form_->currentDialog->changed = true;
}

bool TfmGen::ReleaseEvent(FormControl& control)
{
    const std::string command = control.dosText("ReleaseEvent");
    const Command running(*this);
    if (!control.object || command.empty() || wxf::wxfCommand(control.object, command, wxf::ViewEvent::Release) != 0)
        return true;
    if (control.widget().isVisibleTo(this))
        controls::focusUnchecked(control.widget());
    control.dropSelection();
    return false;
}

void TfmGen::ButtonClick(CButton& button)
{
    // The second half of a double click on Save must not save again.
    if (closeRequest_)
        return;
    const Command running(*this);
    const std::string library = button.dosText("DllName");
    const std::string function = button.dosText("FunName");
    if (library.empty())
        wxf::wxfCommand(button.object, function, wxf::ViewEvent::Button);
    else
        callLibrary(library, core::Export<wxf::ButtonFunction>{function}, button.object);

    if (const int modalResult = button.design["ModalResult"].number())
        requestClose(modalResult);
    else if (button.cancels())
        requestClose();
}

void TfmGen::MenuClickClick(const QAction& entry)
{
    const auto listed = std::ranges::find(menuItems_, entry.text(),
                                          [](const TControlMenuItem& item) { return item.property("Caption"); });
    if (listed != menuItems_.end())
        showModeless(ui::toCp866(listed->property("FormName")), nullptr);
}

/// A file cannot hold an address, so the item's Tag refers to the control that has the same one.
void TfmGen::PropertyClick(const Component& item)
{
    const int tag = item["Tag"].number();
    const Controls all = flattened(controls_);
    const auto tagged = std::ranges::find(all, tag, [](const FormControl* one) { return one->design["Tag"].number(); });
    if (tag != 0 && tagged != all.end())
        showProperties(&(*tagged)->widget());
}

std::function<void()> TfmGen::actionOf(ui::HotKey key)
{
    constexpr std::size_t kLeastSearchedContents = 2;
    const auto hasKey = [key](const CButton& button) {
        return static_cast<ui::HotKey>(button.design["HotKey"].number()) == key;
    };
    if (CButton* button = findButton(controls_, hasKey, kLeastSearchedContents))
        return [button] { button->click(); };
    if (key == (ui::kShift | ui::key::f(11)))
        return [this] { showProperties(this); };
    if (key == (ui::kShift | ui::key::f(12)) && focusWidget())
        return [this] { showProperties(focusWidget()); };
    return {};
}

void TfmGen::keyPressEvent(QKeyEvent* event)
{
    CButton* cancel = event->key() == Qt::Key_Escape ? findButton(controls_, &CButton::cancels) : nullptr;
    if (cancel)
        cancel->click();
    else
        QDialog::keyPressEvent(event);
}

// Escape and the window's close box end here.
void TfmGen::done(int /*modalResult*/)
{
    requestClose();
}

bool TfmGen::event(QEvent* event)
{
    if (event->type() == QEvent::WindowUnblocked)
        scheduleClose();
    return QDialog::event(event);
}

void TfmGen::requestClose(int modalResult)
{
    closeRequest_ = modalResult;
    scheduleClose();
}

void TfmGen::scheduleClose()
{
    if (closeRequest_)
        QMetaObject::invokeMethod(this, &TfmGen::FormClose, Qt::QueuedConnection);
}

void TfmGen::FormClose()
{
    const bool covered = isModal() && QApplication::activeModalWidget() != this;
    if (!closeRequest_ || runningCommands_ > 0 || !isVisible() || covered)
        return;

    const Command running(*this);
    if (form_ && form_->currentDialog && !design_["CheckOnCancel"].flag())
        form_->currentDialog->changed = false;
    const bool mayClose = !form_ || wxf::cancelWXF() != 0;
    const int modalResult = *std::exchange(closeRequest_, std::nullopt);
    if (mayClose)
        QDialog::done(modalResult);
}

}  // namespace formdesk
