/*
 * Declares the controls in which the user types: a line, a memo and a field with a format. The
 * view engine writes them with setView and reads them with getView, and they report changes
 * through onChange.
 */
#pragma once

#include "formplayer/controls/form_control.h"
#include "shell/controls/input_format.h"

#include <QPlainTextEdit>

namespace formdesk {

/// MaxLength, here and in a memo, limits typing only: a stored text is shown, and saved back, whole.
class CEdit : public DataWrapper<QLineEdit> {
public:
    CEdit(const Component& component, QWidget& parent);

    void setView(const WinText& text, wxf::ViewText meaning) override;
    WinText getView(wxf::ListRow row) override;
    void dropSelection() override { deselect(); }
};

class CMemo : public DataWrapper<QPlainTextEdit> {
public:
    CMemo(const Component& component, QWidget& parent);

    void setView(const WinText& text, wxf::ViewText meaning) override;
    WinText getView(wxf::ListRow row) override;
    void dropSelection() override;

private:
    void keyPressEvent(QKeyEvent* event) override;
    // Pasted and dropped text arrives here without passing keyPressEvent, so the limit is applied
    // a second time.
    void insertFromMimeData(const QMimeData* source) override;

    /// How many characters may replace the selection.
    [[nodiscard]] qsizetype room() const;
};

class CInputFormat : public DataWrapper<controls::TInputFormat> {
public:
    CInputFormat(const Component& component, QWidget& parent);

    void setView(const WinText& text, wxf::ViewText meaning) override;
    WinText getView(wxf::ListRow /*row*/) override { return value(); }
    // The question goes to the field's own exit hook instead of the base's check.
    void bindExit(std::function<bool()> mayLeave) override { setOnExit(std::move(mayLeave)); }
    // Validates only while the field has its window's focus; otherwise no typing is unfinished.
    bool finishTyping() override { return window()->focusWidget() != this || validate(); }
    // Moves the cursor to the end without marking, which clears the selection.
    void dropSelection() override { end(false); }

private:
    char userValidChar(char typed, char pictureSymbol) override;
    void apply(const Property& property);
};

}  // namespace formdesk
