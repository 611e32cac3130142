/*
 * Edits the general settings on four tabs: interface, client, optional components and reminders.
 * Check boxes come from tables of Flag, most texts go through Fields, and the password, the
 * encryption module and the single signature are handled by hand. The pages are built and filled
 * from the open settings in the constructor. save() encodes the password first, writes the
 * settings in one saveSettings() call, and then saves the components and the signature mode. A
 * message asks for a restart when the encryption module or the signature mode has changed.
 */
#include "modules/tunedesk/general/general_dialog.h"

#include "account/password.h"
#include "account/user.h"
#include "modules/tunedesk/common/fields.h"
#include "modules/tunedesk/common/help_topics.h"
#include "modules/tunedesk/common/records.h"
#include "modules/tunedesk/common/settings.h"
#include "modules/tunedesk/common/settings_dialog.h"
#include "modules/tunedesk/general/components.h"
#include "modules/tunedesk/general/components_page.h"
#include "modules/tunedesk/general/single_signature.h"
#include "platform/os/format_text.h"
#include "platform/ui/arrow_choice.h"
#include "platform/ui/fixed_font.h"
#include "platform/ui/help.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <span>

namespace tunedesk {
namespace {

constexpr std::string_view kInterface = "Interface";
constexpr std::string_view kImport = "Import";
constexpr std::string_view kClient = "SetMod";
constexpr std::string_view kCryptoLibrary = "CODE_DLL";
constexpr int kLoginLength = 32;
constexpr int kPasswordLength = 64;
constexpr int kFontSizeLength = 3;

enum class Kind {
    Plain,
    Inverted,  ///< The key switches off what the box switches on.
    Fixed,     ///< Always shown and written as its default.
    Shown,     ///< Never written from the box.
};

struct Flag {
    std::string_view section;
    std::string_view key;
    const char* caption;
    // The value of the key when it is absent or empty, before any inversion. For an Inverted flag,
    // false therefore means a ticked box.
    bool fallback = false;
    Kind kind = Kind::Plain;
};

// The order here is the order on the page: the first half fills the left column, the rest the
// right one. autoPack is Shown because switchPackingOffOnce() writes that key, not its box.
constexpr Flag kInterfaceFlags[] = {
    {kInterface, "Shared", "Общие шаблоны в документах"},
    {kInterface, "AutoComm", "Пересоздавать автокомментарий", true},
    {kInterface, "ShareMode", "Сетевая версия"},
    {kInterface, "quickMenu", "\"Быстрое\" меню", true},
    {kInterface, "useButton", "Показывать кнопки в панели инструментов"},
    {kInterface, "UseLocale", "Использовать локализацию"},
    {kInterface, "autoUpdate", "Авт. обновление системы при старте", true},
    {kInterface, "AutoSeans", "Автоматически закрывать окно сеанса связи"},
    {kImport, "mode", "Обязательный контроль импорта"},
    {kImport, "controlPP", "Авт. контроль документов при импорте", true},
    {kInterface, "KillWrongImport", "Не импортировать док-ты, не прошедшие контроль"},
    {kInterface, "format4", "Создавать запросы в формате версии 4.xx", false, Kind::Fixed},
    {kInterface, "autoProc", "Авт. обработка ответов при выходе", true, Kind::Fixed},
    {kInterface, "autoProcMenu", "Авт. обработка ответов при переходе в меню", true, Kind::Fixed},
    {kInterface, "autoPack", "Авт. упаковка очередей при выходе", true, Kind::Shown},
};

constexpr Flag kReminders[] = {
    {kInterface, "RemindNoSendDoc", "О неотправленных документах в сеансе связи", false, Kind::Inverted},
    {kInterface, "RemindNoWorkDoc", "О необработанных сообщениях сервера", false, Kind::Inverted},
    {kInterface, "RemindNoReadDoc", "О непрочитанных сообщениях сервера", false, Kind::Inverted},
};

/// The first save turns packing off. Whoever turns it on again by hand is left alone.
void switchPackingOffOnce(core::SimpleRecord& record)
{
    // flagAutoPack marks that this has been done. Once it is 1, later saves return here and leave
    // autoPack as it stands in the file.
    if (record.asInt("flagAutoPack") != 0)
        return;
    record.add("autoPack", 0);
    record.add("flagAutoPack", 1);
}

void chooseFont(QLineEdit& name, QLineEdit& size)
{
    // Text that is not a number gives 0, and the -1 below then lets QFont take its default size.
    const int points = size.text().toInt();
    // For a font that is not installed, the dialog should start at its stand-in, which is as wide.
    const QString family = QFontInfo(ui::fixedPitchFont(name.text())).family();
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, QFont(family, points > 0 ? points : -1), name.window());
    // After a cancel getFont() still returns a font, the initial one, so the flag has to be asked.
    if (!chosen)
        return;
    name.setText(font.family());
    size.setText(QString::number(font.pointSize()));
}

class TsetInterface : public SettingsDialog {
public:
    TsetInterface(std::string_view title, bool maySave) : SettingsDialog(title, maySave)
    {
        auto* tabs = new QTabWidget;
        tabs->addTab(interfacePage(), "Интерфейс");
        tabs->addTab(clientPage(), "Клиент");
        tabs->addTab(makeComponentsPage(components_), "Опциональные компоненты");
        tabs->addTab(remindersPage(), "Напоминания");
        ui::setHelpTopic(*this, help::kGeneral);
        // The indexes follow the order of the addTab() calls above.
        ui::setHelpTopic(*tabs->widget(0), help::kInterfacePage);
        ui::setHelpTopic(*tabs->widget(1), help::kClientPage);
        body().addWidget(tabs);

        // Has to come after the pages are built: the text fields are registered while their pages
        // are made, and load() fills those it knows.
        interfaceTexts_.load(settings().record(kInterface));
        clientTexts_.load(settings().record(kClient));
    }

private:
    QWidget* interfacePage()
    {
        const std::span flags(kInterfaceFlags);
        // With 15 flags this is (15 + 1) / 2 = 8, leaving 7 for the right column. The single
        // signature box put on top there makes the columns even.
        const std::size_t half = (flags.size() + 1) / 2;
        QBoxLayout* left = boxesFor(flags.first(half));
        QBoxLayout* right = boxesFor(flags.subspan(half));
        right->insertWidget(0, singleSignature_);
        singleSignature_->setChecked(wasSingleSignature_);
        auto* columns = new QHBoxLayout;
        columns->addLayout(left);
        columns->addLayout(right);

        QLineEdit* fontName = interfaceTexts_.line("SeansFontName", Fields::kAnyLength, "Courier New");
        QLineEdit* fontSize = interfaceTexts_.line("SeansFontSize", kFontSizeLength, "10");
        // The lambda copies the two pointers, since it runs long after this method has returned.
        QBoxLayout* font = row({fontName, fontSize, makeButton("...", [=] { chooseFont(*fontName, *fontSize); })});
        font->setStretch(0, 1);

        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        form->addRow(columns);
        form->addRow("Автокомментарий для письма:", interfaceTexts_.line("PostComm"));
        form->addRow("Фонт терминала в сеансе связи:", font);
        return page;
    }

    QWidget* clientPage()
    {
        password_->setObjectName("Password");
        password_->setEchoMode(QLineEdit::Password);
        password_->setMaxLength(kPasswordLength);
        // The setting holds the password in encoded form, which is why it does not go through
        // clientTexts_. decodePwd() here and codePwd() in save() have to stay a pair.
        password_->setText(ui::toQString(account::decodePwd(account::settingText(kClient, "Password"))));

        // Entry N of the box is record N of cryptoModules_, and store() relies on that to find the
        // file name. Sorting or filtering the entries would break it.
        for (const core::SimpleRecord& entry : cryptoModules_)
            crypto_->addItem(ui::toQString(entry.asString("Name")), ui::toQString(entry.asString("File")));
        const QString inUse = ui::toQString(account::settingText(kInterface, kCryptoLibrary));
        // MatchFixedString ignores case, so "ABC.DLL" finds "abc.dll". Without a match the index
        // is -1 and nothing is selected.
        crypto_->setCurrentIndex(crypto_->findData(inUse, Qt::UserRole, Qt::MatchFixedString));
        // Taken from the box instead of inUse, so that a mere difference in case does not look
        // like a change in save().
        cryptoInUse_ = crypto_->currentData();
        ui::chooseByArrowsOnly(*crypto_);

        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        form->addRow("Login", clientTexts_.line("Login", kLoginLength));
        form->addRow("Пароль", password_);
        form->addRow("Каталог для отправки документов", clientTexts_.line("Send"));
        form->addRow("Каталог для приема документов", clientTexts_.line("Receive"));
        form->addRow("Шифрация", crypto_);
        form->addRow(soleTrader_);
        // The row is hidden, but the box still carries the stored value, and store() writes it
        // back.
        form->setRowVisible(soleTrader_, false);
        soleTrader_->setChecked(account::settingText(kClient, "PBL") == "1");
        return page;
    }

    QWidget* remindersPage()
    {
        auto* group = new QGroupBox("Напоминать при выходе из программы");
        group->setLayout(boxesFor(kReminders));
        auto* page = new QWidget;
        page->setLayout(column({group, nullptr}));
        return page;
    }

    QBoxLayout* boxesFor(std::span<const Flag> flags)
    {
        auto* layout = new QVBoxLayout;
        for (const Flag& flag : flags) {
            // Read from the open settings, with the flag's own default for a missing key.
            const bool stored = readFlag(settings().record(flag.section), flag.key, flag.fallback);
            auto* box = new QCheckBox(flag.caption);
            // The comparison turns the value round for an Inverted flag: a stored 1 gives an empty
            // box, a stored 0 a ticked one. A Fixed flag ignores what is stored.
            box->setChecked(flag.kind == Kind::Fixed ? flag.fallback : stored != (flag.kind == Kind::Inverted));
            // Fixed and Shown boxes cannot be changed by the user.
            box->setEnabled(flag.kind == Kind::Plain || flag.kind == Kind::Inverted);
            layout->addWidget(box);
            // store() goes through boxes_, so leaving a Shown box out is what keeps it from being
            // written. A Fixed box is in, and its default is written at each save.
            if (flag.kind != Kind::Shown)
                boxes_.emplace_back(flag, box);
        }
        return layout;
    }

    bool save() override
    {
        // Done before anything is changed, so a password that is too long leaves settings and
        // files untouched and the dialog open.
        const auto password = account::codePwd(ui::toDos(password_->text()));
        if (!password) {
            wxf::wxfErrorMessage(
                formatText("Пароль не может быть длиннее %d символов"_dos, account::kLongestStoredPassword));
            return false;
        }
        // Ends here if writing fails, so the components and the signature mode are not changed
        // without the settings. saveSettings() has shown the failure by then.
        if (!saveSettings([&](core::SimpleTask& open) { store(open, *password); }))
            return false;
        // Returns nothing, so a failure here is shown but does not keep the dialog open.
        components_.save();

        const bool single = singleSignature_->isChecked();
        // setSingleSignature() is called only when the box differs from its state at opening, and
        // the switch counts only if the call returns true.
        const bool signaturesSwitched = single != wasSingleSignature_ && setSingleSignature(single);
        if (signaturesSwitched || crypto_->currentData() != cryptoInUse_)
            wxf::wxfShowMessage("Для того, чтобы изменения вступили в силу, необходимо перезапустить программу"_dos);
        return true;
    }

    void store(core::SimpleTask& open, std::string_view scrambledPassword) const
    {
        // The reverse of boxesFor(): a ticked Inverted box is written as 0, an empty one as 1.
        for (const auto& [flag, box] : boxes_)
            open.setRec(flag.section).add(flag.key, box->isChecked() != (flag.kind == Kind::Inverted) ? 1 : 0);

        core::SimpleRecord& general = open.setRec(kInterface);
        interfaceTexts_.store(general);
        // The loop above does not write autoPack, so the 0 set here on the first save is what
        // remains.
        switchPackingOffOnce(general);
        // Null when no module is selected; the library set before then stays as it is.
        if (const core::SimpleRecord* chosen = cryptoModules_.at(crypto_->currentIndex()))
            general.add(kCryptoLibrary, chosen->asString("File"));

        core::SimpleRecord& client = open.setRec(kClient);
        clientTexts_.store(client);
        client.add("Password", scrambledPassword);
        client.add("PBL", soleTrader_->isChecked() ? 1 : 0);
    }

    // Read once and const, so the indexes of the combo box stay valid while the dialog is open.
    const core::SimpleSection cryptoModules_ =
        core::readTask(account::getUserPath() + "codeplug.ini").section("MODULE");
    // The state at opening, against which save() decides whether there is anything to switch.
    const bool wasSingleSignature_ = usesSingleSignature();
    QVariant cryptoInUse_;
    // The components page holds a reference to this object, and save() writes the changes made
    // through it.
    Components components_;
    Fields interfaceTexts_;
    Fields clientTexts_;
    // The flags that store() writes, with their boxes. The boxes belong to their pages.
    std::vector<std::pair<Flag, QCheckBox*>> boxes_;
    QCheckBox* singleSignature_ = new QCheckBox("Использовать одну подпись для исходящих");
    QCheckBox* soleTrader_ = new QCheckBox("Клиент - Инд. Предприниматель");
    QLineEdit* password_ = new QLineEdit;
    QComboBox* crypto_ = new QComboBox;
};

}  // namespace

void editGeneralSettings(std::string_view title)
{
    // Outlives the dialog, so the lock is still held while save() runs.
    const SettingsLock lock;
    TsetInterface(title, lock.maySave()).exec();
}

}  // namespace tunedesk
