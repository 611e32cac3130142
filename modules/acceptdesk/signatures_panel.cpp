/*
 * Builds the strip below a document's form: the two signers in read-only fields and, for an
 * acceptance or a refusal, a button that reverses the decision. A click only fills the shared
 * Choice and closes the window; the caller acts on it once the view has returned, so no file or
 * queue is touched here. Refusing first asks for a reason in a modal dialog, and cancelling that
 * leaves both the choice and the window as they were.
 */
#include "modules/acceptdesk/signatures_panel.h"

#include "platform/ui/dialog_buttons.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace acceptdesk {
namespace {

// Counted in QString's UTF-16 units, before the text is turned into the DOS encoding.
constexpr int kLongestReason = 2048;
constexpr QSize kReasonDialogSize(475, 170);
constexpr QMargins kPanelMargins(16, 0, 16, 12);

/// A long text in one paragraph: Enter belongs to the dialog.
class ReasonEdit : public QPlainTextEdit {
public:
    ReasonEdit()
    {
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, &ReasonEdit::dropExcess);
    }

private:
    void keyPressEvent(QKeyEvent* event) override
    {
        // An ignored key goes on to the parent, so the dialog can press its default button. Pasted
        // text may still bring line breaks; withRefusal turns them into spaces.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->ignore();
        else
            QPlainTextEdit::keyPressEvent(event);
    }

    /// Takes back the end of what was just typed or pasted.
    void dropExcess()
    {
        // With 2050 characters and the cursor at the end, the excess is 2 and positions 2048 to
        // 2050 are removed. After a paste in the middle the cut falls just before the cursor, so
        // the older text behind it stays. The removal raises textChanged again, and that pass
        // finds no excess and stops.
        if (const auto excess = static_cast<int>(toPlainText().size()) - kLongestReason; excess > 0) {
            QTextCursor cursor = textCursor();
            cursor.setPosition(std::max(cursor.position() - excess, 0), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }
};

std::optional<std::string> askReason(QWidget& parent)
{
    QDialog dialog(&parent);
    dialog.setWindowTitle("Ввод причины отказа");
    auto* reason = new ReasonEdit;
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(reason);
    column->addWidget(ui::makeButtons(dialog, "Сохранить"));
    dialog.resize(kReasonDialogSize);
    ui::rememberPlacement(dialog, "fRefuse", ui::Placement::Position);
    reason->setFocus();
    // Accepting an empty field still gives a reason, an empty one; only a dialog that was not
    // accepted gives nothing. The dialog owns the edit, which therefore lives until this value has
    // been made.
    return dialog.exec() == QDialog::Accepted ? std::optional(ui::toDos(reason->toPlainText())) : std::nullopt;
}

QLineEdit* makeSigner(const char* name, std::string_view signer)
{
    auto* field = new QLineEdit(ui::toQString(signer));
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    // A name too long for the field shows its beginning, not its end.
    field->setCursorPosition(0);
    QPalette inactive = field->palette();
    inactive.setBrush(QPalette::Base, inactive.window());
    field->setPalette(inactive);
    return field;
}

QPushButton* makeReverseButton(QWidget& form, Choice& choice)
{
    const bool refusing = choice.offered == Role::Acceptance;
    auto* button = new QPushButton(refusing ? "Отказать" : "Отменить отказ");
    // In a dialog an auto-default button could be pressed by Enter, and this one must be clicked.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, &form, [&form, &choice, refusing] {
        // Taking a refusal back needs no reason, so the plain string becomes an optional that
        // holds an empty text and passes the test.
        if (const auto reason = refusing ? askReason(form) : std::string()) {
            choice.reason = reason;
            // The reason is stored first, since closing lets the view return to the caller that
            // reads it.
            form.window()->close();
        }
    });
    return button;
}

}  // namespace

void addSignaturesPanel(QWidget& form, std::string_view sign1, std::string_view sign2, Choice& choice)
{
    auto* group = new QGroupBox(" Подписи под документом  ");
    group->setStyleSheet("QGroupBox { color: navy; font-weight: bold; }");

    auto* signers = new QVBoxLayout;
    signers->addWidget(makeSigner("sign2", sign2));
    signers->addWidget(makeSigner("sign1", sign1));
    auto* row = new QHBoxLayout(group);
    row->addLayout(signers, 1);
    if (choice.offered == Role::Acceptance || choice.offered == Role::Refusal)
        row->addWidget(makeReverseButton(form, choice));

    auto* panel = new QWidget;
    auto* frame = new QVBoxLayout(panel);
    frame->setContentsMargins(kPanelMargins);
    frame->addWidget(group);
    // The form must have a layout by now. Adding the panel to it makes the form its owner, and the
    // widgets inside follow.
    form.layout()->addWidget(panel);
}

}  // namespace acceptdesk
