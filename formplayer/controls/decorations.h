/*
 * Declares the form's passive widgets, which take their look from the design and, where they have
 * text, exchange it with the view engine through setView and getView.
 */
#pragma once

// The controls that only show a caption, draw a line or hold other controls.

#include "formplayer/controls/form_control.h"

#include <QGroupBox>
#include <QLabel>

namespace formdesk {

class Captioned : public Wrapper<QLabel> {
public:
    Captioned(const Component& component, QWidget& parent);

    // The meaning is ignored: any text is taken as a caption.
    void setView(const WinText& text, wxf::ViewText meaning) override;
    WinText getView(wxf::ListRow row) override;
};

class TLabel : public Captioned {
public:
    TLabel(const Component& component, QWidget& parent);

private:
    // Fits the size each time the label is shown, not when its caption changes.
    void showEvent(QShowEvent* event) override;
};

class CPanel : public Captioned {
public:
    CPanel(const Component& component, QWidget& parent);

private:
    void paintEvent(QPaintEvent* event) override;

    // Set once in the constructor: true with at least one bevel or a single border.
    bool outlined_ = false;
};

class TGroupBox : public Wrapper<QGroupBox> {
public:
    TGroupBox(const Component& component, QWidget& parent);

    void setView(const WinText& text, wxf::ViewText meaning) override;
    WinText getView(wxf::ListRow row) override;
};

class CBevel : public Wrapper<QWidget> {
public:
    using Wrapper::Wrapper;

private:
    void paintEvent(QPaintEvent* event) override;
};

class TShape : public Wrapper<QWidget> {
public:
    using Wrapper::Wrapper;

private:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace formdesk
