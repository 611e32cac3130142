#pragma once

#include "shell/controls/input_rules.h"
#include "shell/controls/picture_editor.h"

#include <QLineEdit>

namespace controls {

/// Stands for a typed character that cp1251 lacks. It is not printable, so a document's own check reports it.
inline constexpr char kForeignCharacter = '\x7F';

/// A field for numbers, amounts, dates, times and texts, shown and typed through a value picture. Leaving it with an
/// invalid value shows the error and keeps the focus. Use value() and setValue(), not the line edit's text.
class TInputFormat : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kDefaultSize = 32;

    /// A text of kDefaultSize characters.
    explicit TInputFormat(QWidget* parent = nullptr);
    explicit TInputFormat(InputFormatType type, QWidget* parent = nullptr);

    /// Also sets the type's own picture and size, and so empties the field.
    void setFieldType(InputFormatType type);
    [[nodiscard]] InputFormatType fieldType() const { return rules_.type; }

    /// Kept within 1 to 1024. Empties the field.
    void setFieldSize(int size);
    [[nodiscard]] int fieldSize() const { return size_; }

    void setFormat(const WinText& picture);
    [[nodiscard]] const WinText& format() const { return picture_; }

    /// See filterAdmits.
    void setFilter(const WinText& filter) { filter_ = filter; }
    [[nodiscard]] const WinText& filter() const { return filter_; }

    void setMinValue(const WinText& bound) { rules_.minValue = bound; }
    void setMaxValue(const WinText& bound) { rules_.maxValue = bound; }
    void setCheckEmpty(bool required) { rules_.checkEmpty = required; }

    /// The value is the text as shown: an amount is "1,234-50".
    void setValue(const WinText& value);
    [[nodiscard]] WinText value() const;

    /// Empty when the value is valid.
    [[nodiscard]] WinText validError() const;

    /// Shows the error, if there is one, and takes the focus. For a dialog that Enter accepts without leaving the
    /// field.
    [[nodiscard]] bool validate();

    /// Off, Ctrl+C and Ctrl+V do nothing and Insert always toggles overwriting; the context menu works either way.
    void setClipboardKeys(bool enabled) { clipboardKeys_ = enabled; }

    /// Runs when the user leaves a valid value that differs from the one last left. False keeps the focus here.
    void setOnExit(std::function<bool()> handler) { onExit_ = std::move(handler); }

    [[nodiscard]] QSize sizeHint() const override;

signals:
    /// After every edit, and whenever the value, picture, size or type is set.
    void changed();

protected:
    /// The last word on a typed cp1251 character: the one to use, or 0 to refuse it.
    virtual char userValidChar(char typed, char pictureSymbol);

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool handleClipboardKey(const QKeyEvent& event);
    bool handleEditingKey(const QKeyEvent& event);
    void edit(const std::function<void()>& change);
    void enter(const QString& text);
    void deleteForward();
    void takeSelection();
    void showSelection();
    void showValue();
    bool mayLeave();

    WinText picture_ = "{#}"_win;
    int size_ = kDefaultSize;
    PictureEditor editor_;
    InputRules rules_;
    WinText filter_;
    WinText lastValue_;
    std::function<bool()> onExit_;
    bool clipboardKeys_ = true;
};

}  // namespace controls
