#include "formplayer/page_builder.h"

#include "formplayer/controls/appearance.h"
#include "formplayer/controls/buttons.h"
#include "formplayer/controls/combo_box.h"
#include "formplayer/controls/list_box.h"
#include "formplayer/controls/move_control.h"
#include "formplayer/controls/text_controls.h"
#include "formplayer/file/schema.h"
#include "platform/ui/text.h"

namespace formdesk {
namespace {

template <class Control>
FormControl* make(const Component& design, QWidget& parent)
{
    return new Control(design, parent);
}

struct ControlClass {
    FormControl* (*create)(const Component&, QWidget&);
    QSize defaultSize;
};

/// Null for a menu.
const ControlClass* classOf(const Component& design)
{
    static const std::map<std::string_view, ControlClass> kClasses = {
        {"CPanel", {make<CPanel>, {185, 41}}},
        {"CButton", {make<CButton>, {75, 25}}},
        {"CMemo", {make<CMemo>, {185, 89}}},
        {"CEdit", {make<CEdit>, {121, 21}}},
        {"TLabel", {make<TLabel>, {1, 13}}},
        {"CCheckBox", {make<CCheckBox>, {97, 17}}},
        {"CRadioButton", {make<CRadioButton>, {113, 17}}},
        {"TGroupBox", {make<TGroupBox>, {185, 105}}},
        {"CListBox", {make<CListBox>, {185, 105}}},
        {"CComboBox", {make<CComboBox>, {145, 21}}},
        {"CRadioGroup", {make<CRadioGroup>, {185, 105}}},
        {"CCheckGroup", {make<CCheckGroup>, {185, 105}}},
        {"CInputFormat", {make<CInputFormat>, {120, 21}}},
        {"TMoveControl", {make<TMoveControl>, {50, 50}}},
        {"TShape", {make<TShape>, {65, 65}}},
        {"CBevel", {make<CBevel>, {50, 50}}},
    };
    const auto found = kClasses.find(design.className);
    return found == kClasses.end() ? nullptr : &found->second;
}

bool isDocked(const FormControl* control)
{
    const std::string_view side = control->design["Align"].identifier();
    return !side.empty() && side != "alNone";
}

/// Keeps the controls that have an Align along their container's edges, or over what is left of it.
class Docker : public QObject {
public:
    Docker(QWidget& container, const Controls& controls) : QObject(&container), container_(container)
    {
        // Of two controls on one side, the one designed nearer to that side gets the edge.
        for (FormControl* control : controls) {
            const QRect place = control->widget().geometry();
            const std::map<std::string_view, Turn> turns = {
                {"alTop", {Side::Top, place.top()}},    {"alBottom", {Side::Bottom, -place.bottom()}},
                {"alLeft", {Side::Left, place.left()}}, {"alRight", {Side::Right, -place.right()}},
                {"alClient", {Side::Rest, 0}},
            };
            if (isDocked(control))
                docked_.emplace(turns.at(control->design["Align"].identifier()), &control->widget());
        }
        container.installEventFilter(this);
    }

private:
    enum class Side { Top, Bottom, Left, Right, Rest };
    using Turn = std::pair<Side, int>;

    bool eventFilter(QObject* /*container*/, QEvent* event) override
    {
        if (event->type() != QEvent::Resize && event->type() != QEvent::LayoutRequest)
            return false;
        QRect free = container_.contentsRect();
        for (const auto& [turn, widget] : docked_) {
            if (!widget->isHidden())
                widget->setGeometry(cutOff(free, turn.first, widget->size()));
        }
        return false;
    }

    static QRect cutOff(QRect& free, Side side, QSize size)
    {
        QRect place = free;
        if (side == Side::Top) {
            place.setHeight(size.height());
            free.setTop(place.bottom() + 1);
        } else if (side == Side::Bottom) {
            free.setBottom(free.bottom() - size.height());
            place.setTop(free.bottom() + 1);
        } else if (side == Side::Left) {
            place.setWidth(size.width());
            free.setLeft(place.right() + 1);
        } else if (side == Side::Right) {
            free.setRight(free.right() - size.width());
            place.setLeft(free.right() + 1);
        }
        return place;
    }

    QWidget& container_;
    std::multimap<Turn, QWidget*> docked_;
};

/// A designer sees hidden controls too, so Visible and Enabled count only where there is no CVisible and CEnabled.
bool startsWith(const Component& design, const std::string& state)
{
    if (isSwitchedOff(design, "C" + state) || isSwitchedOff(design, "Ind" + state))
        return false;
    return isWindowed(design) || !isSwitchedOff(design, state);
}

void place(QWidget& widget, const Component& design, QSize defaultSize)
{
    const auto extent = [&](std::string_view name, int otherwise) {
        return design[name].as<std::int64_t>() ? std::max(design[name].number(), 0) : otherwise;
    };
    widget.setGeometry(design["Left"].number(), design["Top"].number(), extent("Width", defaultSize.width()),
                       extent("Height", defaultSize.height()));
    widget.setVisible(startsWith(design, "Visible"));
    widget.setEnabled(startsWith(design, "Enabled"));
    if (isSwitchedOff(design, "TabStop"))
        widget.setFocusPolicy(Qt::FocusPolicy(widget.focusPolicy() & Qt::ClickFocus));
}

Controls buildContents(const Component& container, QWidget& parent)
{
    Controls controls;
    for (const Component& design : container.children) {
        const ControlClass* known = classOf(design);
        if (!known)
            continue;
        FormControl& control = *controls.emplace_back(known->create(design, parent));
        applyAppearance(control.widget(), design);
        place(control.widget(), design, known->defaultSize);
        control.contents = buildContents(design, control.widget());
    }
    // Labels and lines are drawn on their container, below every real control.
    for (FormControl* control : controls) {
        if (isWindowed(control->design))
            control->widget().raise();
    }
    if (std::ranges::any_of(controls, isDocked))
        new Docker(parent, controls);
    return controls;
}

void resolveReferences(FormControl& control, const QWidget& canvas)
{
    if (auto* label = dynamic_cast<TLabel*>(&control))
        label->setBuddy(referencedWidget(canvas, control.design["FocusControl"]));
    if (auto* frame = dynamic_cast<TMoveControl*>(&control))
        frame->setControl(referencedWidget(canvas, control.design["Control"]));
}

QSize scrolledSize(const Component& form, const Controls& controls)
{
    QSize size(form["HScroll"].number(), form["VScroll"].number());
    for (FormControl* control : controls) {
        const QWidget& widget = control->widget();
        if (!isDocked(control) && !widget.isHidden())
            size = size.expandedTo({widget.x() + widget.width(), widget.y() + widget.height()});
    }
    return size.expandedTo({0, 0});
}

QList<QWidget*> tabChain(Controls controls)
{
    std::ranges::stable_sort(controls, {}, [](const FormControl* control) {
        const Value& order = control->design["TabOrder"];
        return order.as<std::int64_t>() ? order.number() : std::numeric_limits<int>::max();
    });
    QList<QWidget*> chain;
    for (FormControl* control : controls)
        chain << control->tabStops() << tabChain(control->contents);
    chain.removeIf([](const QWidget* widget) { return widget->focusPolicy() == Qt::NoFocus; });
    return chain;
}

}  // namespace

Controls buildPage(const Component& form, QWidget& canvas)
{
    Controls controls = buildContents(form, canvas);
    for (FormControl* control : flattened(controls))
        resolveReferences(*control, canvas);
    canvas.setMinimumSize(scrolledSize(form, controls));
    return controls;
}

Controls flattened(const Controls& controls)
{
    Controls all;
    for (FormControl* control : controls) {
        all.push_back(control);
        std::ranges::copy(flattened(control->contents), std::back_inserter(all));
    }
    return all;
}

QWidget* applyTabOrder(const Controls& controls)
{
    const QList<QWidget*> chain = tabChain(controls);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    const auto first = std::ranges::find_if(chain, [](const QWidget* widget) {
        return widget->focusPolicy() & Qt::TabFocus && widget->isEnabled() && widget->isVisibleTo(widget->window());
    });
    return first == chain.end() ? nullptr : *first;
}

QWidget* referencedWidget(const QWidget& canvas, const Value& reference)
{
    const WinText name = WinText::fromBytes(reference.identifier());
    return name.empty() ? nullptr : canvas.findChild<QWidget*>(ui::toQString(name));
}

}  // namespace formdesk
