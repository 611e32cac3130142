/*
 * Lets the user pick where keys are kept, on a floppy, in a folder or on a token, and optionally a
 * certificate folder as well. Both public functions call run(), which builds the dialog, and
 * differ in whether the certificate part is there. The checked radio button is the one record of
 * the kind: a click on it enables the matching edit, and the confirm handler reads it to build the
 * carrier path. That handler closes the dialog only once its checks have passed, so a failure
 * leaves the user where they were.
 */
#include "crypto/providers/shared/dialogs/key_folders_dialog.h"

#include "crypto/providers/shared/dialogs/shown_folder.h"

#include "platform/os/file_system.h"
#include "platform/token/token_path.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace providers {
namespace {

constexpr int kLongestTokenFolder = 20;
constexpr int kFolderWidthInCharacters = 48;

// The values serve as button ids in the group, so checkedId() gives a Kind straight back; they
// stay non-negative because QButtonGroup uses -1 for no button.
enum Kind { Floppy = 0, Folder = 1, Token = 2 };

// "C:\KEYS" becomes "C:\KEYS\", while a path that already ends in either slash is left alone. An
// empty one stays empty, as a lone separator would name the root.
std::string withSeparator(std::string folder)
{
    if (!folder.empty() && !folder.ends_with('\\') && !folder.ends_with('/'))
        folder += '\\';
    return folder;
}

/// A folder edit with a button that browses for one.
QLineEdit* folderEdit(QWidget& dialog, QBoxLayout& into, const char* name)
{
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kFolderWidthInCharacters);
    auto* browse = new QPushButton("...");
    // Enter is the default button's, "Выбор", also while the focus stands here.
    browse->setAutoDefault(false);
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance("...") * 3);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, edit] {
        const QString chosen = QFileDialog::getExistingDirectory(
            &dialog, {}, edit->text(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        // A cancelled browse returns an empty string, which must not wipe what the edit holds.
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    row->addWidget(edit);
    row->addWidget(browse);
    into.addLayout(row);
    // The edit carries a pointer to its button so that enable() can switch the two together from
    // the edit alone.
    edit->setProperty("browse", QVariant::fromValue(static_cast<QObject*>(browse)));
    return edit;
}

void enable(QLineEdit* edit, bool enabled)
{
    edit->setEnabled(enabled);
    if (auto* browse = qobject_cast<QPushButton*>(edit->property("browse").value<QObject*>()))
        browse->setEnabled(enabled);
}

/// Makes a folder that does not exist on the user's word; false when it is wanted and cannot be made.
bool offerFolder(const std::string& folder, std::string_view question, const WinText& failure)
{
    // A refusal also returns true: the caller then goes on with a folder that does not exist.
    if (platform::isFolder(folder) || !wxf::wxfAnswerMessage(question))
        return true;
    if (platform::createFolders(folder))
        return true;
    wxf::wxfWinErrorMessage(failure);
    return false;
}

std::optional<KeyFolders> run(const std::optional<WinText>& caption, const KeyFolders& start,
                              const KeyFolderRules& rules, bool withCertificates)
{
    QDialog dialog(ui::dialogParent());
    dialog.setObjectName("TfSelectDir");
    dialog.setWindowTitle(caption ? ui::toQString(*caption) : "Выбор директории ключей");
    auto* layout = new QVBoxLayout(&dialog);
    // The dialog keeps to the size its contents ask for, which is why only its position is
    // remembered below.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* kinds = new QGroupBox("Вид хранилища ключей");
    auto* kindsLayout = new QVBoxLayout(kinds);
    auto* group = new QButtonGroup(&dialog);
    for (const auto& [kind, text] :
         {std::pair{Floppy, "Дискета"}, {Folder, "Каталог на жестком диске"}, {Token, "Alladin EToken"}}) {
        auto* button = new QRadioButton(text);
        group->addButton(button, kind);
        kindsLayout->addWidget(button);
        // The edit is added inside the loop so that it stands right under its own radio button,
        // above the one for the token.
        if (kind == Folder) {
            auto* folder = folderEdit(dialog, *kindsLayout, "dirEdit");
            folder->setText(shownFolder(start.carrier));
        }
    }
    auto* token = new QLineEdit;
    token->setObjectName("dirToken");
    token->setMaxLength(kLongestTokenFolder);
    kindsLayout->addWidget(token);
    layout->addWidget(kinds);
    // The lookup has to follow layout->addWidget(kinds), which makes the group box a child of the
    // dialog; before that findChild() would return null.
    auto* folder = dialog.findChild<QLineEdit*>("dirEdit");

    // A carrier on a token is shown by its name there, without the trailing backslash that
    // withSeparator() puts back on confirming. The folder edit was filled from the same path in
    // the loop, and is cleared because that path is no folder on disk.
    if (withCertificates && platform::token::isTokenPath(start.carrier)) {
        std::string name(platform::token::pathOnToken(start.carrier));
        if (name.ends_with('\\'))
            name.pop_back();
        token->setText(ui::toQString(std::string_view(name)));
        folder->clear();
    } else {
        token->setText("0001");
    }

    // Stays null without the certificate part, and the confirm handler tests it for that.
    QLineEdit* certificates = nullptr;
    if (withCertificates) {
        auto* panel = new QVBoxLayout;
        panel->addWidget(new QLabel("Каталог сертификатов"));
        certificates = folderEdit(dialog, *panel, "dirCert");
        certificates->setText(shownFolder(start.certificates));
        layout->addLayout(panel);
    }

    const auto showKind = [&](int kind) {
        enable(folder, kind == Folder);
        token->setEnabled(kind == Token);
    };
    // idClicked comes only from the user's clicks, not from setChecked(), so the first state of
    // the edits is set by calling showKind() directly.
    QObject::connect(group, &QButtonGroup::idClicked, &dialog, showKind);
    group->button(Floppy)->setChecked(true);
    showKind(Floppy);

    KeyFolders chosen;
    // Each early return leaves the dialog open with the input intact. The result is read only
    // after accept(), so a certificate folder stored by an attempt that did not finish cannot get
    // out.
    const ui::ConfirmButtons buttons = ui::confirmButtons(dialog, "Выбор", [&] {
        const int kind = group->checkedId();
        const std::string typed = typedFolder(folder->text(), start.carrier);
        if (kind == Folder && !offerFolder(typed, "Указанный каталог ключей не существует, создать ?"_dos,
                                           "Ошибка создания каталога ключей."_win))
            return;
        std::string carrier = typed;
        if (kind == Token) {
            carrier = withSeparator(platform::token::tokenPath(WIN2DOS(ui::toWin(token->text()))));
            // The presence check is optional: with no function in the rules, the token's path is
            // taken as it is.
            if (rules.tokenPresent && !rules.tokenPresent(carrier)) {
                wxf::wxfWinErrorMessage(
                    "Устройство eToken не найдено.\n Пожалуйста установите устройство и повторите попытку."_win);
                return;
            }
        } else if (kind == Floppy) {
            // With a subfolder "KEYS" the carrier is "a:\KEYS", but only where certificates are
            // asked for too and the rules allow it; otherwise it is the bare "a:".
            carrier = withCertificates && rules.floppySubfolders ? "a:\\" + rules.subFolder : "a:";
        }
        if (certificates) {
            const std::string certificateFolder = typedFolder(certificates->text(), start.certificates);
            const std::string question =
                rules.namesCertificateFolder
                    ? "Указанный каталог сертификатов '"_dos + certificateFolder + "'\nне существует, создать ?"_dos
                    : std::string("Указанный каталог сертификатов не существует, создать ?"_dos);
            if (!offerFolder(certificateFolder, question, "Ошибка создания каталога сертификатов."_win))
                return;
            // The certificate folder and a token's path are returned with a closing separator,
            // while a carrier folder on disk is returned as typedFolder() gave it.
            chosen.certificates = withSeparator(certificateFolder);
        }
        chosen.carrier = carrier;
        dialog.accept();
    });
    buttons.cancel->setText("Отмена");
    layout->addWidget(buttons.box);
    // Only a button inside its dialog becomes the one that Enter presses.
    buttons.confirm->setDefault(true);
    ui::rememberPlacement(dialog, "TfSelectDir", ui::Placement::Position);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return chosen;
}

}  // namespace

std::optional<KeyFolders> chooseKeyDirs(const std::optional<WinText>& caption, const KeyFolders& start,
                                        const KeyFolderRules& rules)
{
    return run(caption, start, rules, true);
}

std::optional<std::string> chooseKeyDir(const std::optional<WinText>& caption, const std::string& start,
                                        const KeyFolderRules& rules)
{
    // The empty certificate folder is never read, since run() looks at it only when the
    // certificate part is there.
    const auto chosen = run(caption, {start, {}}, rules, false);
    return chosen ? std::optional(chosen->carrier) : std::nullopt;
}

}  // namespace providers
