/*
 * Ties text controls to the keys of a record. line(), formatted() and memo() create and register a
 * control, load() fills those registered so far, and store() writes them back. load() remembers
 * both the stored text and what the control made of it, and a later difference from the latter
 * counts as the user's change. Hence load() has to come after the controls are made and before
 * validate() or store().
 */
#include "modules/tunedesk/common/fields.h"

#include "kernel/data/taskfile/simple_record.h"
#include "platform/ui/text.h"
#include "shell/controls/input_format.h"

#include <QPlainTextEdit>
#include <algorithm>

namespace tunedesk {
namespace {

using controls::TInputFormat;

// The height in lines, not a limit on how many can be typed.
constexpr int kMemoLines = 2;

class Memo : public QPlainTextEdit {
public:
    explicit Memo(int length)
    {
        setTabChangesFocus(true);
        // Frame, document margin and one more pixel, above and below. With a frame of 1, a margin
        // of 4 and lines of 15 pixels: 2 * (1 + 4 + 1) = 12, so the height is 2 * 15 + 12 = 42.
        const int margins = 2 * (frameWidth() + static_cast<int>(document()->documentMargin()) + 1);
        setFixedHeight(kMemoLines * fontMetrics().lineSpacing() + margins);
        // Cutting changes the text and comes back here once more; the excess is then 0 and cutTo()
        // returns.
        connect(this, &QPlainTextEdit::textChanged, this, [this, length] { cutTo(length); });
    }

private:
    /// What does not fit is the end of what was just typed or pasted.
    void cutTo(int length)
    {
        // With a length of 10, pasting 5 characters after the third of 8 gives 13, an excess of 3
        // and the cursor at 8. Characters 5 to 8 are removed, the tail of the paste.
        const int excess = static_cast<int>(toPlainText().size()) - length;
        if (excess <= 0)
            return;
        QTextCursor cursor = textCursor();
        // Too few characters lie before the cursor, as when the text was set by the program, so
        // the end of the text is cut instead.
        if (cursor.position() < excess)
            cursor.movePosition(QTextCursor::End);
        cursor.setPosition(cursor.position() - excess, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
};

QString textOf(const QWidget* control)
{
    if (const auto* formatted = qobject_cast<const TInputFormat*>(control))
        return ui::toQString(formatted->value()).trimmed();
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text();
    // add() is given three kinds of control, so what is left here is a Memo.
    return static_cast<const Memo*>(control)->toPlainText().replace('\n', ' ');
}

void show(QWidget* control, const QString& text)
{
    if (auto* formatted = qobject_cast<TInputFormat*>(control)) {
        formatted->setValue(ui::toWin(text));
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setText(text);
        // setText() leaves the cursor at the end, which would hide the start of a long text.
        line->setCursorPosition(0);
    } else {
        static_cast<Memo*>(control)->setPlainText(text);
    }
}

}  // namespace

QLineEdit* Fields::line(std::string_view key, int length, std::string_view fallback)
{
    auto* control = new QLineEdit;
    control->setMaxLength(length);
    add(key, fallback, control);
    return control;
}

TInputFormat* Fields::formatted(std::string_view key, std::string_view fallback)
{
    auto* control = new TInputFormat;
    add(key, fallback, control);
    return control;
}

QWidget* Fields::memo(std::string_view key, int length)
{
    auto* control = new Memo(length);
    add(key, {}, control);
    return control;
}

void Fields::add(std::string_view key, std::string_view fallback, QWidget* control)
{
    control->setObjectName(ui::toQString(key));
    fields_.push_back({std::string(key), std::string(fallback), control});
}

void Fields::load(const core::SimpleRecord& record)
{
    for (Field& field : fields_) {
        const std::string stored = record.asString(field.key);
        // A fallback taken here is also what store() writes if the user leaves the field alone.
        field.loaded = stored.empty() ? field.fallback : stored;
        show(field.control, ui::toQString(field.loaded));
        // Read back from the control, which may have cut or reformatted the text. With a length of
        // 3, "1234" is shown as "123"; store() finds "123" unchanged and writes "1234".
        field.shown = textOf(field.control);
    }
}

void Fields::store(core::SimpleRecord& record) const
{
    for (const Field& field : fields_) {
        const QString text = textOf(field.control);
        record.add(field.key, text == field.shown ? field.loaded : ui::toDos(text));
    }
}

bool Fields::validate() const
{
    // Stops at the first field that fails, so one complaint is shown at a time.
    return std::ranges::all_of(fields_, [](const Field& field) {
        auto* formatted = qobject_cast<TInputFormat*>(field.control);
        return !formatted || textOf(formatted) == field.shown || formatted->validate();
    });
}

void Fields::setText(std::string_view key, const QString& text)
{
    for (const Field& field : fields_) {
        // shown is left as it was, so store() takes a differing text as a change. An unknown key
        // does nothing.
        if (field.key == key)
            show(field.control, text);
    }
}

}  // namespace tunedesk
