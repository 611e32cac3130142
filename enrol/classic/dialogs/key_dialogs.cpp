// TfSelKeys and TfMakeKey: where the keys are, and the name and password of a new one.

#include "crypto/providers/shared/dialogs/folder_chooser.h"
#include "enrol/classic/checks.h"
#include "enrol/classic/dialogs/dialogs.h"
#include "enrol/classic/key_folder.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace enrolclassic {
namespace {

constexpr int kFolderColumns = 48;
constexpr int kCreate = 0;
constexpr int kExisting = 1;

}  // namespace

DialogResult ScreenDialogs::selectKeys(KeySource& source)
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle("Выбор ключей шифрования");

    auto* folder = new QLineEdit(shownKeyFolder(source.folder));
    folder->setMinimumWidth(folder->fontMetrics().averageCharWidth() * kFolderColumns);
    auto* browse = new QToolButton;
    browse->setText("...");
    QObject::connect(browse, &QToolButton::clicked, &dialog, [folder] {
        if (const auto chosen = providers::chooseFolder("Директория ключей", ui::storedPath(QDir::currentPath())))
            folder->setText(*chosen);
    });
    auto* folderGroup = new QGroupBox("Директория ключей");
    auto* folderLayout = new QHBoxLayout(folderGroup);
    folderLayout->addWidget(folder);
    folderLayout->addWidget(browse);

    auto* sources = new QGroupBox("Источник ключей");
    QButtonGroup* keySource = radioGroup(*sources, {{"Создать ключ", kCreate}, {"Использовать имеющиеся", kExisting}});
    keySource->button(source.createKey ? kCreate : kExisting)->setChecked(true);

    std::string chosen;
    const auto check = [&] {
        chosen = keyFolderOf(folder->text());
        return keyFolderError(chosen);
    };
    stack(dialog, {folderGroup, sources, goOnButtons(dialog, check, true)});
    const DialogResult result = dialogResult(dialog.exec());
    if (result == DialogResult::Ok) {
        source.folder = chosen;
        source.createKey = keySource->checkedId() == kCreate;
    }
    return result;
}

std::optional<NewKey> ScreenDialogs::makeKey()
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle("Создать ключ");

    auto* name = new QLineEdit;
    name->setMinimumWidth(name->fontMetrics().averageCharWidth() * kFolderColumns / 2);
    auto* password = new QLineEdit;
    auto* repeat = new QLineEdit;
    for (QLineEdit* edit : {password, repeat})
        edit->setEchoMode(QLineEdit::Password);
    auto* parameters = new QGroupBox("Параметры ключа");
    auto* fields = new QFormLayout(parameters);
    fields->addRow("Имя ", name);
    fields->addRow("Пароль", password);
    fields->addRow("Повтор пароля", repeat);

    const auto check = [&] {
        const auto problem = keyError(name->text(), password->text(), repeat->text());
        if (password->text() != repeat->text()) {
            password->clear();
            repeat->clear();
            password->setFocus();
        }
        return problem;
    };
    stack(dialog, {parameters, goOnButtons(dialog, check, false)});
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    std::optional<NewKey> key;
    if (confirmed)
        key = NewKey{ui::toWin(name->text().trimmed()), ui::toDos(password->text())};
    password->clear();
    repeat->clear();
    return key;
}

}  // namespace enrolclassic
