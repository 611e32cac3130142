#include "shell/controls/input_format.h"

#include "platform/ui/hot_keys.h"
#include "platform/ui/text.h"
#include "shell/controls/exit_check.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

namespace controls {
namespace {

using Move = PictureEditor::Move;

struct TypeDefaults {
    int size;
    std::string_view picture;
};

// By InputFormatType; a text keeps the size it has.
constexpr TypeDefaults kTypeDefaults[] = {{7, "~i5"}, {12, "~i10"}, {26, "~m-2"}, {11, "d."}, {9, "t:"}, {0, "{#}"}};

}  // namespace

TInputFormat::TInputFormat(QWidget* parent) : QLineEdit(parent), editor_(WIN2DOS(picture_), size_)
{
    setAcceptDrops(false);
    checkOnExit(*this, [this] { return mayLeave(); });
}

TInputFormat::TInputFormat(InputFormatType type, QWidget* parent) : TInputFormat(parent)
{
    setFieldType(type);
}

void TInputFormat::setFieldType(InputFormatType type)
{
    const TypeDefaults& defaults = kTypeDefaults[static_cast<int>(type)];
    rules_.type = type;
    picture_ = WinText::fromBytes(defaults.picture);
    setFieldSize(defaults.size ? defaults.size : size_);
}

void TInputFormat::setFieldSize(int size)
{
    size_ = std::clamp(size, 1, core::StringFormat::kMaxLength);
    editor_ = PictureEditor(WIN2DOS(picture_), size_);
    updateGeometry();
    showValue();
}

void TInputFormat::setFormat(const WinText& picture)
{
    const WinText current = value();
    picture_ = picture;
    editor_ = PictureEditor(WIN2DOS(picture_), size_);
    setValue(current);
}

void TInputFormat::setValue(const WinText& value)
{
    editor_.setValue(WIN2DOS(value));
    showValue();
}

WinText TInputFormat::value() const
{
    return DOS2WIN(editor_.text());
}

WinText TInputFormat::validError() const
{
    return rules_.errorOf(editor_.text(), editor_.entry());
}

bool TInputFormat::validate()
{
    const WinText error = validError();
    if (error.empty())
        return true;
    QMessageBox box(QMessageBox::Warning, "Ошибка ввода", ui::toQString(error), QMessageBox::Ok, window());
    box.setTextFormat(Qt::PlainText);
    box.exec();
    focusUnchecked(*this);
    editor_.selectAll();
    showSelection();
    return false;
}

bool TInputFormat::mayLeave()
{
    if (!validate())
        return false;
    if (value() != lastValue_ && onExit_ && !onExit_())
        return false;
    lastValue_ = value();
    return true;
}

QSize TInputFormat::sizeHint() const
{
    const QSize ordinary = QLineEdit::sizeHint();
    return {std::min(ordinary.width(), fontMetrics().horizontalAdvance('0') * (size_ + 3)), ordinary.height()};
}

char TInputFormat::userValidChar(char typed, char /*pictureSymbol*/)
{
    return typed;
}

void TInputFormat::keyPressEvent(QKeyEvent* event)
{
    takeSelection();
    if (handleClipboardKey(*event) || handleEditingKey(*event))
        return;
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!command && !event->text().isEmpty() && event->text().front().isPrint())
        enter(event->text());
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        QLineEdit::keyPressEvent(event);
    else
        event->ignore();
}

bool TInputFormat::handleClipboardKey(const QKeyEvent& event)
{
    if (!clipboardKeys_)
        return false;
    switch (ui::hotKeyOf(event)) {
    case ui::kCtrl | 'C':
    case ui::kCtrl | ui::key::kInsert:
        copy();
        return true;
    case ui::kCtrl | 'V':
    case ui::kShift | ui::key::kInsert:
        enter(QGuiApplication::clipboard()->text());
        return true;
    default:
        return false;
    }
}

bool TInputFormat::handleEditingKey(const QKeyEvent& event)
{
    static const std::map<int, Move> kMoves = {
        {Qt::Key_Home, Move::Home}, {Qt::Key_Left, Move::Left}, {Qt::Key_Right, Move::Right}, {Qt::Key_End, Move::End}};

    if (const auto move = kMoves.find(event.key()); move != kMoves.end()) {
        editor_.move(move->second, event.modifiers() & Qt::ShiftModifier);
        showSelection();
    } else if (event.key() == Qt::Key_Insert) {
        editor_.toggleInsertMode();
    } else if (event.key() == Qt::Key_Delete) {
        deleteForward();
    } else if (event.key() == Qt::Key_Backspace) {
        edit([this] { editor_.backspace(); });
    } else if (ui::hotKeyOf(event) == (ui::kCtrl | 'A')) {
        editor_.selectAll();
        showSelection();
    } else {
        return false;
    }
    return true;
}

void TInputFormat::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty())
        enter(event->commitString());
}

void TInputFormat::mouseReleaseEvent(QMouseEvent* event)
{
    // The line edit would paste on the middle button, past the picture.
    if (event->button() != Qt::MiddleButton)
        QLineEdit::mouseReleaseEvent(event);
    takeSelection();
    showSelection();
}

void TInputFormat::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Coming back from a menu or from another program is not entering the field.
    const bool returning = event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
    if (!returning)
        editor_.selectAll();
    showSelection();
}

void TInputFormat::contextMenuEvent(QContextMenuEvent* event)
{
    const bool writable = !isReadOnly();
    const bool copyable = hasSelectedText() && echoMode() == Normal;
    QMenu menu(this);
    const auto cut = [this] {
        copy();
        deleteForward();
    };
    menu.addAction("Вырезать", cut)->setEnabled(copyable && writable);
    menu.addAction("Копировать", [this] { copy(); })->setEnabled(copyable);
    menu.addAction("Вставить", [this] { enter(QGuiApplication::clipboard()->text()); })->setEnabled(writable);
    menu.addAction("Удалить", [this] { deleteForward(); })->setEnabled(hasSelectedText() && writable);
    takeSelection();
    menu.exec(event->globalPos());
}

void TInputFormat::edit(const std::function<void()>& change)
{
    if (isReadOnly())
        return;
    const std::string before = editor_.text();
    change();
    if (editor_.text() == before)
        showSelection();
    else
        showValue();
}

void TInputFormat::enter(const QString& text)
{
    const auto vet = [this](char typed, char symbol) {
        const char character = platform::WINCODE(typed);
        return filterAdmits(filter_, character) ? platform::DOSCODE(userValidChar(character, symbol)) : '\0';
    };
    const std::string characters = WIN2DOS(ui::toWin(text, kForeignCharacter));
    edit([&] { characters.size() == 1 ? editor_.type(characters[0], vet) : editor_.paste(characters, vet); });
}

void TInputFormat::deleteForward()
{
    edit([this] { editor_.deleteForward(); });
}

/// The mouse and the line edit's own slots select without the editor's knowledge.
void TInputFormat::takeSelection()
{
    const int caret = cursorPosition();
    const int anchor = !hasSelectedText() ? caret : caret == selectionStart() ? selectionEnd() : selectionStart();
    if (const auto known = editor_.selection(); known.anchor != anchor || known.caret != caret)
        editor_.select({anchor, caret});
}

void TInputFormat::showSelection()
{
    const auto [anchor, caret] = editor_.selection();
    if (anchor == caret)
        setCursorPosition(caret);
    else
        setSelection(anchor, caret - anchor);
}

void TInputFormat::showValue()
{
    setAlignment((editor_.isRightAligned() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    setText(ui::toQString(value()).replace(kForeignCharacter, QChar::ReplacementCharacter));
    if (hasFocus())
        showSelection();
    else
        setCursorPosition(0);
    emit changed();
}

}  // namespace controls
