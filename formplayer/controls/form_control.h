#pragma once

#include "formplayer/file/component.h"
#include "view/controls.h"

#include <QList>
#include <QString>

namespace formdesk {

/// What ties a widget of a form to its design and to the view engine. The widget's parent owns it.
class FormControl {
public:
    explicit FormControl(const Component& component) : design(component) {}
    virtual ~FormControl() = default;
    FormControl(const FormControl&) = delete;
    FormControl& operator=(const FormControl&) = delete;

    [[nodiscard]] virtual QWidget& widget() = 0;
    [[nodiscard]] virtual bool holdsData() const { return false; }

    /// A data control's value; for any other, its caption if it has one.
    virtual void setView(const WinText& /*text*/, wxf::ViewText /*meaning*/) {}
    [[nodiscard]] virtual WinText getView(wxf::ListRow /*row*/) { return {}; }

    /// Called once the view engine knows the control by this object.
    virtual void attach(wxf::WXObject& description) { object = &description; }

    /// The buttons of a group.
    [[nodiscard]] virtual QList<QWidget*> innerButtons() const { return {}; }

    /// Where Tab stops in it, not counting the controls that it contains.
    [[nodiscard]] virtual QList<QWidget*> tabStops() { return innerButtons() << &widget(); }

    /// `mayLeave` is to be asked when the user leaves the control.
    virtual void bindExit(std::function<bool()> mayLeave);

    /// False, after telling the user, when the value being typed is not one that the control could be left with.
    [[nodiscard]] virtual bool finishTyping() { return true; }
    virtual void dropSelection() {}

    /// A text property as the view engine takes it.
    [[nodiscard]] std::string dosText(std::string_view property) const { return WIN2DOS(design[property].text()); }
    [[nodiscard]] QString shownText(std::string_view property) const;
    [[nodiscard]] QStringList shownLines(std::string_view property) const;

    const Component& design;
    std::vector<FormControl*> contents;
    wxf::WXObject* object = nullptr;  ///< Null in a window without a document.

    std::function<void()> onChange = [] {};
    std::function<void()> onClick = [] {};
};

template <class Widget>
class Wrapper : public Widget, public FormControl {
public:
    Wrapper(const Component& component, QWidget& parent) : Widget(&parent), FormControl(component) {}

    QWidget& widget() override { return *this; }
};

template <class Widget>
class DataWrapper : public Wrapper<Widget> {
public:
    using Wrapper<Widget>::Wrapper;

    bool holdsData() const override { return true; }
};

/// What the user typed, for the view engine.
[[nodiscard]] WinText typedText(const QString& text);

/// 0 unless the whole text is a number.
[[nodiscard]] int numberIn(const WinText& text);
[[nodiscard]] WinText decimalText(int number);

}  // namespace formdesk
