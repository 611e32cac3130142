#pragma once

#include "formplayer/controls/form_control.h"
#include "shell/controls/check_group.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace formdesk {

class CButton : public Wrapper<QPushButton> {
public:
    CButton(const Component& component, QWidget& parent);

    void setView(const WinText& text, wxf::ViewText meaning) override;
    WinText getView(wxf::ListRow row) override;

    [[nodiscard]] bool cancels() const { return design["Cancel"].flag(); }
    [[nodiscard]] bool isAvailable() const { return isEnabled() && isVisibleTo(window()); }

private:
    void keyPressEvent(QKeyEvent* event) override;
};

class CCheckBox : public DataWrapper<QCheckBox> {
public:
    CCheckBox(const Component& component, QWidget& parent);

    void setView(const WinText& text, wxf::ViewText /*meaning*/) override { setChecked(numberIn(text) != 0); }
    WinText getView(wxf::ListRow /*row*/) override { return decimalText(isChecked()); }
};

/// It has no value that a document could keep; forms use CRadioGroup for that.
class CRadioButton : public DataWrapper<QRadioButton> {
public:
    CRadioButton(const Component& component, QWidget& parent);
};

template <class Group>
class GroupWrapper : public DataWrapper<Group> {
public:
    using DataWrapper<Group>::DataWrapper;

    QList<QWidget*> innerButtons() const override { return {this->buttons().begin(), this->buttons().end()}; }

protected:
    void makeDesignedButtons()
    {
        this->setTitle(this->shownText("Caption"));
        this->setColumns(this->design["Columns"].number());
        this->setItems(this->shownLines("Items.Strings"));
    }
};

class CCheckGroup : public GroupWrapper<controls::TCheckGroup> {
public:
    CCheckGroup(const Component& component, QWidget& parent);

    void setView(const WinText& text, wxf::ViewText /*meaning*/) override { setItemValue(numberIn(text)); }
    WinText getView(wxf::ListRow /*row*/) override { return decimalText(itemValue()); }
};

class CRadioGroup : public GroupWrapper<controls::ButtonGroup> {
public:
    CRadioGroup(const Component& component, QWidget& parent);

    void setView(const WinText& text, wxf::ViewText /*meaning*/) override { takeValue(numberIn(text)); }
    WinText getView(wxf::ListRow /*row*/) override { return decimalText(index_); }

private:
    QAbstractButton* makeButton() override { return new QRadioButton(this); }
    void showValue() override;
    void takeValue(int index) override;
    void mousePressEvent(QMouseEvent* event) override;

    int index_ = -1;
};

}  // namespace formdesk
