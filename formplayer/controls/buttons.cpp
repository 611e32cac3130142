#include "formplayer/controls/buttons.h"

#include "platform/ui/text.h"

#include <QKeyEvent>

namespace formdesk {
namespace {

void setUpChoice(QAbstractButton& button, const FormControl& control)
{
    button.setText(control.shownText("Caption"));
    button.setChecked(control.design["Checked"].flag() || control.design["State"].identifier() == "cbChecked");
    if (control.design["Alignment"].identifier() == "taLeftJustify")
        button.setLayoutDirection(Qt::RightToLeft);
}

}  // namespace

CButton::CButton(const Component& component, QWidget& parent) : Wrapper(component, parent)
{
    setText(shownText("Caption"));
    setAutoDefault(false);
    setDefault(design["Default"].flag());
    // A click on it leaves no field, and so is never stopped by a field's check.
    if (cancels())
        setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [this] { onClick(); });
}

void CButton::setView(const WinText& text, wxf::ViewText /*meaning*/)
{
    setText(ui::toQString(text));
}

WinText CButton::getView(wxf::ListRow /*row*/)
{
    return ui::toWin(text());
}

void CButton::keyPressEvent(QKeyEvent* event)
{
    // Enter belongs to the focused button: on "Отмена" it must not press the default one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        click();
    else
        QPushButton::keyPressEvent(event);
}

CCheckBox::CCheckBox(const Component& component, QWidget& parent) : DataWrapper(component, parent)
{
    setUpChoice(*this, *this);
    connect(this, &QCheckBox::toggled, this, [this] { onClick(); });
}

CRadioButton::CRadioButton(const Component& component, QWidget& parent) : DataWrapper(component, parent)
{
    setUpChoice(*this, *this);
    connect(this, &QRadioButton::clicked, this, [this] { onClick(); });
}

CCheckGroup::CCheckGroup(const Component& component, QWidget& parent) : GroupWrapper(component, parent)
{
    setItemValue(design["ItemValue"].number());
    makeDesignedButtons();
    connect(this, &ButtonGroup::itemClicked, this, [this] { onClick(); });
}

CRadioGroup::CRadioGroup(const Component& component, QWidget& parent) : GroupWrapper(component, parent)
{
    makeDesignedButtons();
    if (design["ItemIndex"].as<std::int64_t>())
        CRadioGroup::takeValue(design["ItemIndex"].number());
}

void CRadioGroup::showValue()
{
    for (int i = 0; i < buttons().size(); ++i) {
        // An exclusive button refuses to be the last one cleared.
        buttons()[i]->setAutoExclusive(false);
        buttons()[i]->setChecked(i == index_);
        buttons()[i]->setAutoExclusive(true);
    }
}

void CRadioGroup::takeValue(int index)
{
    index = std::clamp(index, -1, static_cast<int>(buttons().size()) - 1);
    if (std::exchange(index_, index) == index)
        return;
    showValue();
    onClick();
}

void CRadioGroup::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        onClick();
    ButtonGroup::mousePressEvent(event);
}

}  // namespace formdesk
