/*
 * Lets the user choose where a pair of key folders lies: on a floppy, on the hard disk or on a
 * token. `chooseKeyFolders` reads the rules, runs the dialog and turns the chosen kind into two
 * paths; a public folder set by the rules replaces the one chosen. Folders on disk are checked
 * while the dialog is still open, floppy folders only after it has closed. The remaining functions
 * convert folder names between their stored, shown and shortened forms.
 */
#include "crypto/gamma/dialogs/key_folders.h"

#include "account/user.h"
#include "crypto/gamma/settings.h"
#include "crypto/providers/shared/dialogs/shown_folder.h"
#include "platform/os/file_system.h"
#include "platform/token/token_path.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sealgamma {
namespace {

constexpr std::string_view kFloppy = "a:\\";
constexpr int kFolderColumns = 48;

// The values double as the ids of the radio buttons, so they have to follow the order of the
// captions in the dialog.
enum class Kind { Floppy = 0, Folder = 1, Token = 2 };

/// Asks before it makes a missing folder. False when it is still missing.
bool ensureFolder(const std::string& folder, std::string_view question)
{
    // `remakePath` is applied only for the test and the creation; callers go on with the folder as
    // they passed it.
    if (platform::isFolder(account::remakePath(folder)))
        return true;
    // Declining gives false without a further message; the error box is for a creation that
    // failed.
    if (!wxf::wxfAnswerMessage(question))
        return false;
    if (platform::createFolders(account::remakePath(folder)))
        return true;
    wxf::wxfErrorMessage("Ошибка создания каталога ключей."_dos);
    return false;
}

// Shows the proposal, with the rules' public folder in place of the proposed one where it is set.
// The accessors read the widgets directly, so the caller can ask them after `exec` as long as the
// dialog object lives.
class TfSelectDir final : public QDialog {
public:
    TfSelectDir(QWidget* parent, const KeyFolders& proposal, const KeyRules& rules)
        : QDialog(parent), proposal_{rules.publicFolder.empty() ? proposal.publicFolder : rules.publicFolder,
                                     proposal.secretFolder},
          dirEditPub(new QLineEdit), dirEditSec(new QLineEdit), dirToken(new QLineEdit)
    {
        setWindowTitle("Выбор директории ключей");
        auto* kinds = new QGroupBox("Вид хранилища ключей");
        auto* kindsLayout = new QVBoxLayout(kinds);
        for (const char* caption : {"Дискета", "Каталог на жестком диске", "Aladdin EToken"}) {
            auto* button = new QRadioButton(caption);
            // The number of buttons so far becomes the id, so the three get 0, 1 and 2, matching
            // `Kind`.
            grDir.addButton(button, grDir.buttons().size());
            kindsLayout->addWidget(button);
        }

        // The secret folder alone decides whether the proposal counts as being on a token.
        const bool onToken = platform::token::isTokenPath(proposal.secretFolder);
        dirEditPub->setText(providers::shownFolder(proposal_.publicFolder));
        dirEditSec->setText(providers::shownFolder(proposal_.secretFolder));
        dirToken->setText(onToken ? ui::toQString(platform::token::pathOnToken(proposal.secretFolder)) : "0001");
        dirEditPub->setObjectName("dirEditPub");
        dirEditSec->setObjectName("dirEditSec");
        dirToken->setObjectName("dirToken");
        // Room for 48 average characters: at 7 pixels each, that is 336 pixels.
        for (QLineEdit* edit : {dirEditPub, dirEditSec})
            edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kFolderColumns);

        auto* folders = new QFormLayout;
        folders->addRow("Для открытых ключей", dirEditPub);
        folders->addRow("Для закрытых ключей", dirEditSec);
        folders->addRow("Каталог на eToken", dirToken);

        // Confirming goes through `choose`, not straight to `accept`, so that missing folders can
        // keep the dialog open.
        const ui::ConfirmButtons buttons = ui::confirmButtons(*this, "Выбор", [this] { choose(); });
        auto* layout = new QVBoxLayout(this);
        // The user can't resize the dialog, so the minimum widths above decide how much of a path
        // is visible.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(kinds);
        layout->addLayout(folders);
        layout->addWidget(buttons.box);
        // Only a button inside its dialog becomes the one that Enter presses, also after the focus passed another.
        buttons.confirm->setDefault(true);

        // `idClicked` is emitted for clicks, not for `setChecked`, hence the direct call after the
        // first selection. Without it all three fields would start enabled.
        connect(&grDir, &QButtonGroup::idClicked, this, [this] { grDirClick(); });
        grDir.button(static_cast<int>(onToken ? Kind::Token : Kind::Folder))->setChecked(true);
        grDirClick();
    }

    // One button is checked in the constructor and the group is exclusive, so the id is one of the
    // three values and never the -1 for no selection.
    [[nodiscard]] Kind kind() const { return static_cast<Kind>(grDir.checkedId()); }
    [[nodiscard]] std::string publicFolder() const
    {
        return providers::typedFolder(dirEditPub->text(), proposal_.publicFolder);
    }
    [[nodiscard]] std::string secretFolder() const
    {
        return providers::typedFolder(dirEditSec->text(), proposal_.secretFolder);
    }
    [[nodiscard]] std::string token() const { return ui::toDos(dirToken->text()); }

private:
    void grDirClick()
    {
        // For a floppy all three fields are disabled, since its path is made from the short name
        // and not typed.
        dirEditPub->setEnabled(kind() == Kind::Folder);
        dirEditSec->setEnabled(kind() == Kind::Folder);
        dirToken->setEnabled(kind() == Kind::Token);
    }

    void choose()
    {
        constexpr auto kQuestion = "Указанный каталог ключей не существует, создать ?"_dos;
        // Only hard-disk folders are checked here. The secret folder is asked about once the
        // public one exists, and a refusal returns to the open dialog, where the path can be
        // corrected.
        if (kind() == Kind::Folder &&
            !(ensureFolder(publicFolder(), kQuestion) && ensureFolder(secretFolder(), kQuestion)))
            return;
        accept();
    }

    const KeyFolders proposal_;
    // Only tracks the radio buttons; the group box owns them through its layout.
    QButtonGroup grDir;
    QLineEdit* dirEditPub;
    QLineEdit* dirEditSec;
    QLineEdit* dirToken;
};

}  // namespace

// The first word followed by the initials of the next two: "Alpha Beta Gamma" gives "AlphaBG". A
// single word is returned whole, and of two words only the first is kept, so "Alpha Beta" gives
// "Alpha".
std::string shortFolderName(std::string_view name)
{
    const std::size_t blank = name.find(' ');
    if (blank == std::string_view::npos)
        return std::string(name);
    std::string folder(name.substr(0, blank));
    const std::string_view rest = name.substr(blank + 1);
    const std::size_t second = rest.find(' ');
    if (second == std::string_view::npos)
        return folder;
    // Takes one byte per initial, which is a whole letter only in a single-byte code page.
    folder += rest.front();
    // Guards against a name that ends in the second blank: "Alpha Beta " gives "AlphaB" instead of
    // reading past the end.
    if (second + 1 < rest.size())
        folder += rest[second + 1];
    return folder;
}

// Cuts off the root that `remakePath` puts in front: with the root "/data/", "/data/keys/a"
// becomes "keys/a". A folder elsewhere stays as it is, as does every folder when the root is
// empty.
std::string storedKeyFolder(std::string_view folder)
{
    const std::string root = account::remakePath("");
    return !root.empty() && folder.starts_with(root) ? std::string(folder.substr(root.size())) : std::string(folder);
}

QString shownKeyFolder(std::string_view storedFolder)
{
    // An empty folder is shown as empty; `remakePath` would turn it into the root and make it look
    // like a choice.
    return storedFolder.empty() ? QString() : providers::shownFolder(account::remakePath(storedFolder));
}

std::optional<KeyFolders> chooseKeyFolders(QWidget* parent, const KeyFolders& proposal, std::string_view shortName)
{
    const KeyRules rules = readKeyRules();
    TfSelectDir dialog(parent, proposal, rules);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    // A public folder from the rules wins over the typed one, the floppy and the token alike; the
    // secret folder is never replaced.
    const auto orRule = [&rules](std::string folder) {
        return rules.publicFolder.empty() ? folder : rules.publicFolder;
    };
    switch (dialog.kind()) {
    case Kind::Floppy: {
        // For the short name "AlphaBG" this gives "a:\AlphaBG", used for both folders unless the
        // rules set the public one.
        const std::string floppy = std::string(kFloppy) + std::string(shortName);
        const KeyFolders folders{orRule(floppy), floppy};
        // The dialog has closed by now, so a refusal gives no value, just as cancelling does.
        if (!ensureFolder(folders.publicFolder, "Указанный каталог открытых ключей не существует, создать ?"_dos) ||
            !ensureFolder(folders.secretFolder, "Указанный каталог секретных ключей не существует, создать ?"_dos))
            return std::nullopt;
        return folders;
    }
    case Kind::Folder:
        return KeyFolders{orRule(dialog.publicFolder()), dialog.secretFolder()};
    case Kind::Token:
        // One token folder holds both kinds of key unless the rules name a public folder.
        return KeyFolders{orRule(platform::token::tokenPath(dialog.token())),
                          platform::token::tokenPath(dialog.token())};
    }
    // Each `Kind` returns above; this only gives the function a value on its last path.
    return std::nullopt;
}

}  // namespace sealgamma
