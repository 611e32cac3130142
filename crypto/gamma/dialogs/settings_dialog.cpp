/*
 * Builds and runs the modal window where a user keeps the list of signatures and the name of the
 * bank's key. editSettings opens it; the base class supplies the list, the focused record and the
 * saving, while the overrides here decide the picture and the details of a signature. Both ways of
 * adding one refuse a duplicate name, collect kind and folders through describe and end in append,
 * but only addNew has the library make a key. The bank's name bypasses the list: its own button
 * writes it straight to the task.
 */
#include "crypto/gamma/dialogs/settings_dialog.h"

#include "account/user.h"
#include "crypto/gamma/dialogs/key_folders.h"
#include "crypto/gamma/keys/key_entries.h"
#include "crypto/gamma/settings.h"
#include "crypto/gamma/token/library.h"
#include "crypto/providers/shared/dialogs/key_password_form.h"
#include "crypto/providers/shared/dialogs/signature_kind_form.h"
#include "crypto/providers/shared/dialogs/signature_settings.h"
#include "crypto/providers/shared/task_settings.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/format_text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sealgamma {
namespace {

using contracts::SignerRole;

// Minimum width of a detail label, in average characters of its font: at 7 pixels a character, 44
// columns give 308 pixels.
constexpr int kDetailColumns = 44;

// The section must stay the one that the coding and decoding runs name when they ask for a signer,
// or they would look elsewhere than where this dialog keeps its entries.
const providers::SignatureSettingsForm kForm{
    .objectName = "TsetCPC",
    .section = kKeySection,
    .listTitle = "Подписи",
    .savesOnlyChanges = true,
    .keepsOneRecord = true,
    .choosesRole = false,
    .saveCaption = "Сохранить",
};

// Both members refer to string literals, so a Kind is copied and returned without owning anything;
// text built at run time would dangle here.
struct Kind {
    std::string_view icon;
    const char* text;
};

// Maps the role number stored in a record to a picture and a caption, for the list and the detail
// pane alike.
Kind kindOf(int role)
{
    switch (SignerRole{role}) {
    case SignerRole::Second:
        return {"signer-second", "Вторая"};
    case SignerRole::Operator:
        return {"user", "Оператора"};
    case SignerRole::None:
        return {"question", "Не установлена"};
    case SignerRole::First:
        return {"signer-first", "Первая"};
    }
    // Reached for a stored number that matches none of the cases: it gets the first signer's
    // picture, but an empty caption.
    return {"signer-first", ""};
}

/// Asks for the name of a key made elsewhere.
std::optional<QString> askKeyName(QWidget& parent)
{
    // The box lives on the stack and adopts the widgets once they stand in its layout, so they are
    // destroyed with it on return and must not be deleted by hand.
    QDialog box(&parent);
    box.setWindowTitle("Новый ключ");
    auto* edit = new QLineEdit;
    edit->setMaxLength(providers::kLongestKeyName);
    auto* layout = new QVBoxLayout(&box);
    // The window follows the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel("Имя ключа:"));
    layout->addWidget(edit);
    layout->addWidget(ui::makeButtons(box, "OK"));
    // OK with an empty field counts as cancelling, so a caller that gets a name can rely on its
    // not being empty.
    if (box.exec() != QDialog::Accepted || edit->text().isEmpty())
        return std::nullopt;
    return edit->text();
}

// Ownership of the layout passes to the box, and with it the parentage of the widgets in it; the
// box itself gets its parent when the caller puts it into a layout.
QGroupBox* detailBox(const QString& title, QLayout* content)
{
    auto* box = new QGroupBox(title);
    box->setLayout(content);
    return box;
}

// Names and paths are data, so the label is fixed to plain text: a "<" in them must not be read as
// markup. The user can select the text to copy a path.
QLabel* detailLabel()
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * kDetailColumns);
    return label;
}

// The widget pointers are not owned here: Qt's parent tree deletes the widgets with the dialog.
class TsetCPC final : public providers::SignatureSettings {
public:
    TsetCPC(QWidget* parent, const WinText& caption, bool canSave)
        : SignatureSettings(parent, caption, canSave, kForm), edBankSign(new QLineEdit), lSignName(detailLabel()),
          lTypeSign(new QLabel), Image1(new QLabel), lDirPubKeys(detailLabel()), lDirSecKeys(detailLabel())
    {
        auto* bankLayout = new QHBoxLayout;
        // The bank's name is kept as cp1251 bytes, the way saveBankKey writes it, and so is
        // wrapped in WinText first. The names of the listed signatures are cp866 and are shown
        // without that step.
        edBankSign->setText(ui::toQString(
            WinText::fromBytes(account::getZBR_INIT()->record(kBankSection).asString(contracts::kSignatureName))));
        auto* SpeedButton2 = new QToolButton;
        SpeedButton2->setIcon(ui::icon("save"));
        SpeedButton2->setToolTip("Сохранить");
        // saveBankKey does not check the right to save, so it is withheld here, by disabling the
        // button.
        SpeedButton2->setEnabled(canSave);
        connect(SpeedButton2, &QToolButton::clicked, this, [this] { saveBankKey(); });
        bankLayout->addWidget(edBankSign);
        bankLayout->addWidget(SpeedButton2);

        auto* parameters = new QGridLayout;
        parameters->addWidget(lSignName, 0, 0, 1, 3);
        parameters->addWidget(new QLabel("Тип подписи"), 1, 0);
        parameters->addWidget(Image1, 1, 1);
        parameters->addWidget(lTypeSign, 1, 2);
        // The caption's column takes the spare width, which keeps the picture close to its
        // caption.
        parameters->setColumnStretch(2, 1);
        QFont bold = lSignName->font();
        bold.setBold(true);
        lSignName->setFont(bold);

        GroupBox1 = detailBox(" Параметры ", parameters);
        GroupBox3 = detailBox(" Каталог открытых ключей ", new QVBoxLayout);
        GroupBox3->layout()->addWidget(lDirPubKeys);
        GroupBox2 = detailBox(" Каталог закрытых ключей ", new QVBoxLayout);
        GroupBox2->layout()->addWidget(lDirSecKeys);
        sbCardReg = new QPushButton(ui::icon("print"), "Карточка регистрации");
        sbChangePsw = new QPushButton(ui::icon("key"), "Сменить пароль подписи");
        connect(sbCardReg, &QPushButton::clicked, this, [this] { printCard(); });
        connect(sbChangePsw, &QPushButton::clicked, this, [this] { changePassword(); });
        auto* detailButtons = new QHBoxLayout;
        detailButtons->addWidget(sbCardReg);
        detailButtons->addWidget(sbChangePsw);
        detailButtons->addStretch();

        auto* details = new QVBoxLayout;
        details->addWidget(detailBox(" Ключ банка ", bankLayout));
        details->addWidget(GroupBox1);
        details->addWidget(GroupBox3);
        details->addWidget(GroupBox2);
        details->addLayout(detailButtons);
        details->addStretch();

        auto* lists = new QHBoxLayout;
        lists->addWidget(signatureList());
        // Only the details have a stretch factor, so they take the extra width when the window
        // grows.
        lists->addLayout(details, 1);

        auto* bbAddExistsSign = new QPushButton(ui::icon("add"), "Добавить ранее созданную подпись");
        auto* bbDelSign = new QPushButton(ui::icon("delete"), "Удалить подпись");
        auto* bbAddNewSign = new QPushButton(ui::icon("document-new"), "Создать новую подпись");
        connect(bbAddExistsSign, &QPushButton::clicked, this, [this] { addExisting(); });
        connect(bbDelSign, &QPushButton::clicked, this, [this] { removeFocused(); });
        connect(bbAddNewSign, &QPushButton::clicked, this, [this] { addNew(); });

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(lists);
        // Comes last, so that every widget showSignature touches exists by the time the base can
        // call it.
        start(*layout, {bbAddNewSign, bbAddExistsSign, bbDelSign});
    }

private:
    [[nodiscard]] QIcon pictureOf(const core::SimpleRecord& record) const override
    {
        return ui::icon(kindOf(record.asInt(contracts::kSignatureRole)).icon);
    }

    // Looks at the names shown in the tree rather than at the saved section, and only a whole,
    // equal name matches.
    [[nodiscard]] bool isListed(const QString& name) const
    {
        return !signatureList()->findItems(name, Qt::MatchExactly).isEmpty();
    }

    // Hides or shows what belongs to one signature; the bank's box is left out because it depends
    // on no selection.
    void showDetails(bool shown)
    {
        // The element type is spelled out because the five pointers differ in type and a bare
        // brace list could not be deduced.
        for (QWidget* detail : std::initializer_list<QWidget*>{GroupBox1, GroupBox2, GroupBox3, sbCardReg, sbChangePsw})
            detail->setVisible(shown);
    }

    // A null record means that there is no signature to show: the details are hidden and their old
    // texts stay behind unseen until the next record replaces them.
    void showSignature(core::SimpleRecord* record) override
    {
        showDetails(record != nullptr);
        if (!record)
            return;
        const Kind kind = kindOf(record->asInt(contracts::kSignatureRole));
        lSignName->setText(ui::toQString(record->asString(contracts::kSignatureName)));
        lTypeSign->setText(kind.text);
        // Scaled to the caption's line height, so that the picture follows the font.
        Image1->setPixmap(ui::icon(kind.icon).pixmap(lTypeSign->fontMetrics().height()));
        lDirPubKeys->setText(shownKeyFolder(record->asString(kPublicFolder)));
        lDirSecKeys->setText(shownKeyFolder(record->asString(kSecretFolder)));
    }

    void duplicateName() { wxf::wxfWinErrorMessage("Дублирование имени ключа"_win); }

    /// The kind and the folders of a new signature: steps that both ways of adding one share.
    std::optional<core::SimpleRecord> describe(const QString& name)
    {
        // Both questions are asked before the record is built, so cancelling either one leaves the
        // list unchanged.
        const auto role = providers::chooseSignatureKind();
        if (!role)
            return std::nullopt;
        // Converted first, because the short name, the folder dialog and the record all work in
        // cp866.
        const std::string dosName = ui::toDos(name);
        const std::string shortName = shortFolderName(dosName);
        // A name such as "Alpha Beta Gamma" shortens to "AlphaBG", which makes the proposal
        // "ukt\AlphaBG" as remakePath places it.
        const std::string proposal = account::remakePath("ukt\\" + shortName);
        // One folder is proposed for both halves of the key; the user may still separate them.
        const auto folders = chooseKeyFolders(this, {proposal, proposal}, shortName);
        if (!folders)
            return std::nullopt;
        core::SimpleRecord record;
        record.add(contracts::kSignatureName, dosName);
        // Folders go into the record in stored form. The key operations accept that form and
        // resolve it themselves through keyFolder, so callers pass the fields on unchanged.
        record.add(kPublicFolder, storedKeyFolder(folders->publicFolder));
        record.add(kSecretFolder, storedKeyFolder(folders->secretFolder));
        // Kept as a decimal number in text, which kindOf's callers read back with asInt.
        record.add(contracts::kSignatureRole, std::to_string(static_cast<int>(*role)));
        return record;
    }

    void addNew()
    {
        const auto typed = providers::runKeyForm(providers::KeyFormMode::NewKey);
        if (!typed)
            return;
        // Tested before describe and makeKey, so a name already in the list is refused before a
        // folder is chosen or a key is made.
        if (isListed(typed->name))
            return duplicateName();
        auto record = describe(typed->name);
        if (!record)
            return;

        const contracts::KeyDates dates = keyDatesOfToday();
        // The folders are taken from the record, so the key is made exactly where the new entry
        // will point. Name and password go to the library in cp1251, although the record holds the
        // name in cp866.
        const MadeKey made = makeKey(record->asString(kPublicFolder), record->asString(kSecretFolder),
                                     ui::toWin(typed->name), ui::toWin(typed->newPassword), dates.created, dates.valid);
        // The entry joins the list only once the library has made the key, as the key's id is not
        // known earlier. makeKey shows nothing itself, so the failure is reported here.
        if (made.code == ZBR_OK) {
            record->add(kKeyId, made.key.keyId);
            append(std::move(*record));
        } else {
            wxf::wxfWinErrorMessage(formatText("Ошибка код [%d]"_win, made.code));
        }
        changed();
    }

    // No key is made and no password asked: the entry only points to folders where the key is
    // expected, and unlike one from addNew it carries no key id.
    void addExisting()
    {
        const auto name = askKeyName(*this);
        if (!name)
            return;
        if (isListed(*name))
            return duplicateName();
        if (auto record = describe(*name))
            append(std::move(*record));
    }

    // Needs a focused signature and does nothing without one. The member hides the free function
    // of the same name, hence the qualified call below.
    void printCard()
    {
        const core::SimpleRecord* const record = focused();
        if (!record)
            return;
        const std::string name = record->asString(contracts::kSignatureName);
        // The card needs only the public record, so no secret folder is given and the password is
        // empty. readKey has already told the user about a failure.
        if (const auto key = readKey(record->asString(kPublicFolder), std::nullopt, DOS2WIN(name), {}))
            std::ignore = sealgamma::printCard(cardOf(name, *key));
    }

    void changePassword()
    {
        const core::SimpleRecord* const record = focused();
        if (!record)
            return;
        const std::string name = record->asString(contracts::kSignatureName);
        const auto typed = providers::runKeyForm(providers::KeyFormMode::ChangePassword, ui::toQString(name));
        // A cancelled form stops the condition before the library is called. The free function
        // reports its own failures, which leaves only success to be announced here.
        if (typed && sealgamma::changePassword(record->asString(kSecretFolder), DOS2WIN(name),
                                               ui::toWin(typed->oldPassword), ui::toWin(typed->newPassword)))
            wxf::wxfWinShowMessage("Пароль изменен успешно."_win);
    }

    void saveBankKey()
    {
        core::SimpleSection bank;
        // Works on a copy of the whole section, so the bank's other fields survive when it is
        // written back.
        providers::copySection(providers::getSection(kBankSection), &bank, {});
        // begin() of an empty section must not be dereferenced, so a blank record is added first.
        if (bank.empty())
            bank.add({});
        // The library takes the name as the user typed it.
        bank.begin()->add(contracts::kSignatureName, ui::toWin(edBankSign->text()).bytes());
        // The copy must be back in the task before saveTask, which is given no data and can only
        // write what the task holds.
        providers::copySection(&bank, providers::getSection(kBankSection), {});
        if (!providers::saveTask())
            wxf::errMsg(wxf::ErrorText::WriteDisk);
    }

    QLineEdit* edBankSign;
    QLabel* lSignName;
    QLabel* lTypeSign;
    QLabel* Image1;
    QLabel* lDirPubKeys;
    QLabel* lDirSecKeys;
    // Null until the constructor's body fills them; showDetails uses them without a check.
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QPushButton* sbCardReg = nullptr;
    QPushButton* sbChangePsw = nullptr;
};

}  // namespace

void editSettings(const WinText& caption, QWidget* mainWindow)
{
    // The main window serves as parent only when dialogParent gives none.
    QWidget* const above = ui::dialogParent();
    // exec blocks until the window closes, and the temporary lives through the whole statement.
    // The right to save is determined afresh at each opening.
    TsetCPC(above ? above : mainWindow, caption, providers::maySaveSettings()).exec();
}

}  // namespace sealgamma
