/*
 * Asks for a search text in a small modal window whose only control is one line of input. Enter
 * accepts it, and the text comes back as WinText, stripped on the left.
 */
#include "shell/dialogs/search_dialog.h"

#include "kernel/data/text/text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/text.h"

#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>

namespace shell {
namespace {

constexpr int kHelpTopic = 24;

/// A plain field would select the first letter as it gets the focus, and the second would replace it.
class UnselectedField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // The base class runs first, since it may select the whole text; end(false) then drops that
    // selection and leaves the cursor after the last character.
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        end(false);
    }
};

}  // namespace

std::optional<WinText> askSearchText(const WinText& typed, const WinText& captionTail)
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle(ui::toQString("Поиск"_win + captionTail));
    ui::setHelpTopic(dialog, kHelpTopic);
    auto* field = new UnselectedField(ui::toQString(typed));
    field->setMinimumWidth(420);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(field);
    QObject::connect(field, &QLineEdit::returnPressed, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    const WinText text = WinText::fromBytes(core::stripLeft(ui::toWin(field->text()).bytes()));
    // A text with nothing left after stripping counts as no answer, just like a cancelled dialog.
    return text.empty() ? std::nullopt : std::optional(text);
}

}  // namespace shell
