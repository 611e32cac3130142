/*
 * Two modal dialogs collect an old and a new password and pass them on to the key routines. The
 * dialog for one signature closes when the change succeeds, and that result becomes the answer of
 * showChangePassPhrase(). The dialog for a whole folder stays open after a run and shows the lines
 * the run returned. Both hold references to the caller's settings, which must therefore live until
 * exec() returns.
 */
#include "crypto/rsa/dialogs/pass_phrase_dialogs.h"

#include "account/user.h"
#include "crypto/rsa/keys/pass_phrases.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace sealomega {
namespace {

constexpr int kPasswordColumns = 28;
constexpr int kResultColumns = 68;

// The row hides what is typed and is at least 28 average characters wide: 196 pixels when a
// character takes 7. The widget that the form lays out becomes the owner of the field, so the
// returned pointer is not to be deleted.
QLineEdit* addPasswordRow(QFormLayout& form, const QString& label)
{
    auto* edit = new QLineEdit;
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kPasswordColumns);
    form.addRow(label, edit);
    return edit;
}

// With the whole text selected, the next keystroke replaces it.
void retype(QLineEdit& edit)
{
    edit.setFocus();
    edit.selectAll();
}

class TForm4 final : public QDialog {
public:
    TForm4(QWidget& parent, const std::string& signature, const Settings& settings)
        : QDialog(&parent), signature_(signature), settings_(settings)
    {
        setWindowTitle("Смена пароля");
        auto* name = new QLabel(ui::toQString(signature));
        // By default a label guesses the format, and a name that contains tags would be drawn as
        // rich text instead of being shown literally.
        name->setTextFormat(Qt::PlainText);
        QFont bold = font();
        bold.setBold(true);
        name->setFont(bold);

        auto* form = new QFormLayout(this);
        // Holds the window to the size its layout asks for, so the user cannot resize it.
        form->setSizeConstraint(QLayout::SetFixedSize);
        form->addRow("Ключ", name);
        old_ = addPasswordRow(*form, "Старый пароль");
        new_ = addPasswordRow(*form, "Новый пароль");
        repeated_ = addPasswordRow(*form, "Повтор пароля");

        form->addRow(ui::confirmButtons(*this, "Установить", [this] { change(); }).box);
    }

private:
    // The repeated password is compared before any key is touched, so a slip in typing changes
    // nothing. When the change itself fails, the dialog stays open with the old password selected
    // for another try.
    void change()
    {
        if (repeated_->text() != new_->text()) {
            wxf::wxfErrorMessage("Вы набрали РАЗНЫЕ пароли. Повторите, пожалуйста"_dos);
            return retype(*repeated_);
        }
        const rsa::PassPhraseChange change{signature_, ui::toDos(old_->text()), ui::toDos(new_->text()),
                                           settings_.publicRing, settings_.secretRing};
        if (changePassPhrase(change, settings_.temporaryFolder).succeeded())
            accept();
        else
            retype(*old_);
    }

    const std::string& signature_;
    const Settings& settings_;
    QLineEdit* old_;
    QLineEdit* new_;
    QLineEdit* repeated_;
};

class TfAllPass final : public QDialog {
public:
    TfAllPass(QWidget& parent, const Settings& settings) : QDialog(&parent), settings_(settings)
    {
        setWindowTitle("fAllPass");
        auto* group = new QGroupBox(" Каталог ключей  ");
        (new QHBoxLayout(group))->addWidget(folder_);

        auto* form = new QFormLayout(this);
        form->addRow(group);
        old_ = addPasswordRow(*form, "Старый пароль");
        new_ = addPasswordRow(*form, "Новый пароль");

        auto* buttons = new QDialogButtonBox;
        buttons->addButton("Сменить пароли", QDialogButtonBox::AcceptRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &TfAllPass::changeAll);
        form->addRow(buttons);

        results_->setReadOnly(true);
        results_->setFont(ui::monospacedFont());
        // 68 characters of a fixed width: at 8 pixels each the field is at least 544 wide.
        results_->setMinimumWidth(results_->fontMetrics().averageCharWidth() * kResultColumns);
        form->addRow(results_);
    }

private:
    void changeAll()
    {
        const std::string folder = ui::toDos(folder_->text());
        // Without a folder no change is started, and the focus goes back to the folder field.
        if (folder.empty())
            return retype(*folder_);
        const KeyFolders keys{account::remakePath(folder), ui::toDos(old_->text()), ui::toDos(new_->text())};
        // Lines are appended, so the results of earlier runs stay above those of the next.
        for (const std::string& line : changeAllPassPhrases(keys, settings_.temporaryFolder))
            results_->appendPlainText(ui::toQString(line));
    }

    const Settings& settings_;
    QLineEdit* const folder_ = new QLineEdit;
    QLineEdit* old_;
    QLineEdit* new_;
    QPlainTextEdit* const results_ = new QPlainTextEdit;
};

}  // namespace

bool showChangePassPhrase(QWidget& parent, const std::string& signature, const Settings& settings)
{
    // Cancelling or closing the window counts as not changed.
    return TForm4(parent, signature, settings).exec() == QDialog::Accepted;
}

void showChangeAllPassPhrases(QWidget& parent, const Settings& settings)
{
    TfAllPass(parent, settings).exec();
}

}  // namespace sealomega
