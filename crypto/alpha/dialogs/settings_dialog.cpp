#include "crypto/alpha/dialogs/settings_dialog.h"
#include "crypto/alpha/certificates/certificate_file.h"

#include "account/user.h"
#include "contracts/certificate_module.h"
#include "contracts/crypto_module.h"
#include "crypto/alpha/certificates/certificate_printing.h"
#include "crypto/alpha/certificates/stored_paths.h"
#include "crypto/alpha/certificates/stores.h"
#include "crypto/alpha/dialogs/card_dialog.h"
#include "crypto/alpha/dialogs/certificate_request.h"
#include "crypto/alpha/dialogs/certificate_viewer.h"
#include "crypto/alpha/dialogs/signature_actions.h"
#include "crypto/alpha/keys/installation_settings.h"
#include "crypto/alpha/keys/key_library.h"
#include "crypto/alpha/keys/reserve_copy.h"
#include "crypto/alpha/runs/run.h"
#include "crypto/alpha/settings.h"
#include "crypto/providers/shared/dialogs/key_dialog.h"
#include "crypto/providers/shared/dialogs/key_folders_dialog.h"
#include "crypto/providers/shared/dialogs/signature_settings.h"
#include "crypto/providers/shared/task_settings.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/carrier.h"
#include "platform/certs/certificate.h"
#include "platform/certs/trust.h"
#include "platform/os/file_system.h"
#include "platform/ui/confirmation.h"
#include "platform/ui/desktop.h"
#include "platform/ui/help.h"
#include "platform/ui/icons.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace sealalpha {
namespace {

using contracts::SignerRole;
using platform::certs::Certificate;

constexpr int kHelpTopic = 231;
constexpr int kMoscowOffset = 3 * 60 * 60;
constexpr int kDialogWarningDays = 30;
constexpr int kFieldWidthInCharacters = 40;
constexpr int kLogoSize = 48;
const QString kCertificateFilter = "Сертификаты Message Pro (*.pem *.cer)";
const QString kLibraryPage = "https://www.openssl.org/";

const providers::SignatureSettingsForm kForm{.objectName = "TSet_MP",
                                             .section = kKeySection,
                                             .listTitle = "Подписи",
                                             .focusesFirst = true,
                                             .savesOnlyChanges = true};

QLineEdit* readOnlyEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kFieldWidthInCharacters);
    return edit;
}

QString moscowTime(std::time_t gmt)
{
    return QString::fromStdString(platform::certs::gmtText(gmt + kMoscowOffset));
}

void paint(QLineEdit& edit, const char* background, const char* text)
{
    edit.setStyleSheet(background ? QString("background: %1; color: %2").arg(background, text) : QString());
}

WinText nameOf(const core::SimpleRecord& signature)
{
    return DOS2WIN(signature.asString(contracts::kSignatureName));
}

class TSetMP final : public providers::SignatureSettings {
public:
    TSetMP(const WinText& caption, QWidget* owner, bool canSave)
        : SignatureSettings(owner, caption, canSave, kForm), settings_(readInstallationSettings())
    {
        ui::setHelpTopic(*this, kHelpTopic);
        auto* layout = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        top->addLayout(makeSignatures(), 1);
        top->addLayout(makeActions());
        layout->addLayout(top);
        layout->addWidget(makeCertificate());
        layout->addLayout(makeFolders());
        layout->addWidget(makeBank());
        layout->addWidget(confirmation());
        fill();
    }

private:
    QLayout* makeSignatures()
    {
        auto* column = new QVBoxLayout;
        column->addWidget(signatureList(), 1);
        column->addWidget(roleChoice());
        return column;
    }

    QPushButton* action(QVBoxLayout& column, const char* name, const char* text, std::string_view picture,
                        void (TSetMP::*handler)())
    {
        auto* button = new QPushButton(ui::icon(picture), text);
        button->setObjectName(name);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        column.addWidget(button);
        return button;
    }

    QPushButton* toolButton(QHBoxLayout& row, const char* name, const char* hint, std::string_view picture,
                            const std::function<void()>& handler)
    {
        auto* button = new QPushButton(ui::icon(picture), {});
        button->setObjectName(name);
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        row.addWidget(button);
        return button;
    }

    QLayout* makeActions()
    {
        auto* column = new QVBoxLayout;
        action(*column, "bAdd", "Регистрация подписи", "add", &TSetMP::registerSignature);
        del_ = action(*column, "bDel", "Удаление подписи", "delete", &TSetMP::removeFocused);
        auto* create = action(*column, "BitBtn1", "Создать подпись", "key", &TSetMP::createSignature);
        changePassword_ = action(*column, "bbChangePsw", "Смена пароля подписи", "lock", &TSetMP::changePassword);
        request_ = action(*column, "bbRequestCert", "Запрос сертификата", "certificate", &TSetMP::requestCertificate);
        request_->setVisible(settings_.administrator);
        plan_ = action(*column, "bbKeyPlan", "Плановая смена ключа", "refresh", &TSetMP::planChange);
        plan_->setVisible(settings_.administrator);
        reserve_ = action(*column, "bReserv", "Резервное копирование", "copy", &TSetMP::reserveCopy);
        import_ = action(*column, "bbImportCert", "Импорт сертификата", "import", &TSetMP::importCertificate);
        authorityView_ = action(*column, "bCACert", "Просмотр сертификата СА", "certificate", &TSetMP::viewAuthority);
        create->setVisible(settings_.administrator);
        import_->setVisible(settings_.administrator);
        column->addStretch();
        column->addWidget(makeLogo(), 0, Qt::AlignHCenter);
        return column;
    }

    QWidget* makeLogo()
    {
        auto* logo = new QToolButton;
        logo->setObjectName("Image1");
        logo->setIcon(QIcon(":/sealalpha/library_logo.svg"));
        logo->setIconSize({kLogoSize, kLogoSize});
        logo->setAutoRaise(true);
        logo->setCursor(Qt::PointingHandCursor);
        logo->setToolTip("Криптографическая библиотека OpenSSL с модулем ГОСТ\n" + kLibraryPage);
        logo->setAccessibleName("Криптографическая библиотека");
        connect(logo, &QToolButton::clicked, this, [] { ui::openWithDesktop(kLibraryPage); });
        return logo;
    }

    QWidget* makeCertificate()
    {
        auto* group = new QGroupBox("Текущий сертификат");
        auto* form = new QFormLayout(group);
        certificateFile_ = readOnlyEdit("Edit1");
        auto* fileRow = new QHBoxLayout;
        fileRow->addWidget(certificateFile_);
        printCard_ =
            toolButton(*fileRow, "sbPrintCert", "Печать карточки регистрации", "print", [this] { printCard(); });
        card_ = toolButton(*fileRow, "sbCard", "Данные карточки регистрации", "edit", [this] { editCard(); });
        userView_ = toolButton(*fileRow, "sbUserCert", "Просмотр текущего сертификата", "view", [this] {
            if (const core::SimpleRecord* signature = focused())
                std::ignore = showCertificate(certificateOf(*signature));
        });
        form->addRow("Файл сертификата:", fileRow);

        auto* parameters = new QGroupBox("Параметры");
        auto* fields = new QFormLayout(parameters);
        commonName_ = readOnlyEdit("edCN");
        title_ = readOnlyEdit("edTitle");
        begins_ = readOnlyEdit("edDateBegin");
        ends_ = readOnlyEdit("edDateEnd");
        fields->addRow("Полное имя", commonName_);
        fields->addRow("Должность", title_);
        fields->addRow("Начало периода действия \n(по Московскому времени)", begins_);
        fields->addRow("Конец периода действия (по \nМосковскому времени)", ends_);
        form->addRow(parameters);
        return group;
    }

    QLayout* makeFolders()
    {
        carrier_ = readOnlyEdit("Edit3");
        certificateFolder_ = readOnlyEdit("edDirCert");
        auto* row = new QHBoxLayout;
        for (const auto& [title, edit] : {std::pair{" Каталог ключевого носителя ", carrier_},
                                          {" Каталог сертификатов пользователя ", certificateFolder_}}) {
            auto* group = new QGroupBox(title);
            (new QVBoxLayout(group))->addWidget(edit);
            row->addWidget(group);
        }
        return row;
    }

    QWidget* makeBank()
    {
        auto* group = new QGroupBox(" Сертификаты банка ");
        auto* form = new QFormLayout(group);
        bankFolder_ = readOnlyEdit("edDirBankCert");
        bankFile_ = readOnlyEdit("edBankCert");
        form->addRow("Каталог", bankFolder_);
        auto* fileRow = new QHBoxLayout;
        fileRow->addWidget(bankFile_);
        auto* setBank = toolButton(*fileRow, "sbSetBankCert", "Установить текущий сертификат", "folder-open",
                                   [this] { chooseBankCertificate(); });
        setBank->setVisible(!settings_.floppySubfolders);
        setBank->setEnabled(canSave());
        bankView_ = toolButton(*fileRow, "sbBankCert", "Просмотр текущего сертификата банка", "view",
                               [this] { std::ignore = showCertificate(bankCertificate()); });
        bankPrint_ = toolButton(*fileRow, "sbPrintBank", "Печать", "print",
                                [this] { std::ignore = printCertificate(bankCertificate(), kBankCertificateForm); });
        form->addRow("Текущий сертификат", fileRow);
        return group;
    }

    void fill()
    {
        const core::TaskINI* const settings = account::getZBR_INIT();
        const auto bank = settings ? bankSettings(*settings) : std::nullopt;
        showBank(bank ? BankFile{bank->folder, bank->certificate.substr(bank->folder.size())}
                      : BankFile{"mespro\\cert\\bank", {}});
        showBankButtons(bank && platform::isFile(resolved(bank->certificate)));
        warningDays_ = settings ? settings->record(kBankSettings).asInt(contracts::kConfirmDay) : 0;
        if (warningDays_ == 0)
            warningDays_ = kDialogWarningDays;
        start();
    }

    [[nodiscard]] std::string bankCertificate() const { return bank_.folder + bank_.name; }

    [[nodiscard]] static std::string certificateOf(const core::SimpleRecord& signature)
    {
        return signature.asString(contracts::kCertPath) + signature.asString(contracts::kCertFile);
    }

    void showBank(BankFile bank)
    {
        bank_ = std::move(bank);
        bankFolder_->setText(shownPath(bank_.folder));
        bankFile_->setText(ui::toQString(std::string_view(bank_.name)));
    }

    void showBankButtons(bool enabled)
    {
        bankView_->setEnabled(enabled);
        bankPrint_->setEnabled(enabled);
    }

    void showSignature(core::SimpleRecord* record) override
    {
        for (QLineEdit* edit : {certificateFile_, commonName_, title_, begins_, ends_, carrier_, certificateFolder_}) {
            edit->clear();
            paint(*edit, nullptr, nullptr);
        }
        for (QPushButton* button : {del_, changePassword_, card_, import_, reserve_, request_})
            button->setEnabled(record != nullptr);
        const bool hasCertificate = record && !record->asString(contracts::kCertFile).empty();
        for (QPushButton* button : {userView_, plan_, printCard_, authorityView_})
            button->setEnabled(hasCertificate);
        if (!record)
            return;
        certificateFile_->setText(ui::toQString(record->asString(contracts::kCertFile)));
        certificateFolder_->setText(shownPath(record->asString(contracts::kCertPath)));
        carrier_->setText(shownPath(record->asString(contracts::kKeyPath)));
        if (record->asInt(contracts::kSignatureRole) != 0 && hasCertificate)
            showParameters(certificateOf(*record));
    }

    /// The certificate's owner and dates in "Параметры".
    void showParameters(const std::string& file)
    {
        const KeyLibrary library({});
        if (!library)
            return libraryInitError(library.code());
        int code = 0;
        const auto certificate = readCertificateFile(file, code);
        if (!certificate)
            return;
        const platform::certs::CertificateRecord record = certificate->record();
        commonName_->setText(ui::toQString(record.subject.commonName));
        title_->setText(ui::toQString(record.subject.title));
        begins_->setText(moscowTime(certificate->notBefore()));
        ends_->setText(moscowTime(certificate->notAfter()));
        const std::time_t now = std::time(nullptr);
        const Validity validity = validityOn(now, certificate->notAfter(), warningDays_);
        if (validity == Validity::Ended)
            paint(*ends_, "red", "white");
        else if (validity == Validity::EndsSoon)
            paint(*ends_, "yellow", "black");
        if (certificate->notBefore() > now)
            paint(*begins_, "red", "white");
    }

    [[nodiscard]] NameCheck nameCheck() const
    {
        return [this](const WinText& name) { return refusesName(name); };
    }

    void createSignature()
    {
        auto created = createSignatureRecord(nameCheck());
        if (!created)
            return;
        askCard(created->record);
        append(std::move(created->record));
        if (ui::confirmed("Создать запрос на сертификат ?"))
            std::ignore = makeCertificateRequest(*focused(), created->password, chosenNumber());
    }

    void registerSignature()
    {
        auto record = registerSignatureRecord(chosenRole(), nameCheck());
        if (!record)
            return;
        askCard(*record);
        append(std::move(*record));
    }

    void changePassword()
    {
        if (const core::SimpleRecord* signature = focused())
            changeSignaturePassword(nameOf(*signature), signature->asString(contracts::kKeyPath));
    }

    void importCertificate()
    {
        core::SimpleRecord* const signature = focused();
        if (!signature || !importCertificates(*signature, chosenRole()))
            return;
        refreshFocused();
        changed();
        showSignature(signature);
    }

    void requestCertificate()
    {
        const core::SimpleRecord* const signature = focused();
        if (!signature)
            return;
        const auto key = providers::askKeyEntry(providers::KeyDialogMode::PasswordOnly, nameOf(*signature));
        if (key)
            std::ignore = makeCertificateRequest(*signature, key->password, chosenNumber());
    }

    void printCard()
    {
        const core::SimpleRecord* const signature = focused();
        if (!signature)
            return;
        const std::string file = certificateOf(*signature);
        if (!settings_.floppySubfolders) {
            std::ignore = printCertificate(file, kCertificateForm);
            return;
        }
        const core::TaskINI* user = account::getZBR_INIT();
        const core::SimpleRecord payer = user ? user->record("SetPlat") : core::SimpleRecord();
        const CardData card = cardDataOf(*signature);
        const contracts::CardTexts texts = {payer.asString("NAME_PLAT"),
                                            payer.asString("ADDR_PLAT"),
                                            payer.asString("ADDR_PLAT"),
                                            {},
                                            payer.asString("Phone"),
                                            payer.asString("Fax"),
                                            payer.asString("Mail"),
                                            {},
                                            signature->asString(contracts::kSignatureName),
                                            WIN2DOS(ui::toWin(title_->text())),
                                            card.subdivisionCode,
                                            card.number,
                                            card.issuedBy,
                                            card.issueDate,
                                            card.note};
        std::ignore = printCertificateCard(file, texts);
    }

    void editCard()
    {
        core::SimpleRecord* const signature = focused();
        if (!signature)
            return;
        CardData card = cardDataOf(*signature);
        if (!editCardData(nameOf(*signature), card))
            return;
        storeCardData(card, *signature);
        changed();
    }

    /// A new signature's card is asked for at once; cancelled, it stays empty.
    static void askCard(core::SimpleRecord& signature)
    {
        CardData card;
        if (!editCardData(nameOf(signature), card))
            card = {};
        storeCardData(card, signature);
    }

    void planChange()
    {
        core::SimpleRecord* const signature = focused();
        if (signature && planKeyChange(*signature, chosenNumber()))
            changed();
    }

    void reserveCopy()
    {
        const core::SimpleRecord* const signature = focused();
        if (!signature)
            return;
        auto target = providers::chooseKeyDir(
            "Выбор директории резервных ключей"_win, resolved(""),
            {.tokenPresent = [](std::string_view path) { return platform::certs::tokenPresent(path); }});
        if (!target)
            return;
        if (*target == "a:")
            *target = floppyReserveFolder(signature->asString(contracts::kSignatureName));
        std::ignore = makeReserveCopy(signature->asString(contracts::kKeyPath), *target);
    }

    void viewAuthority()
    {
        const core::SimpleRecord* const signature = focused();
        if (!signature)
            return;
        const std::string folder =
            platform::certs::authorityFolder(withSeparator(signature->asString(contracts::kKeyPath)));
        const QString file =
            QFileDialog::getOpenFileName(this, "Выбор сертификата авторитета", ui::realPath(resolved(folder)),
                                         kCertificateFilter, nullptr, QFileDialog::DontUseNativeDialog);
        if (!file.isEmpty())
            std::ignore = showCertificate(ui::storedPath(file));
    }

    // Saved at once, as the coding runs need it whatever becomes of the rest; so only by whoever may save.
    void chooseBankCertificate()
    {
        if (!canSave())
            return;
        const QString file =
            QFileDialog::getOpenFileName(this, {}, ui::realPath(resolved(bank_.folder)), kCertificateFilter, nullptr,
                                         QFileDialog::DontUseNativeDialog);
        if (file.isEmpty())
            return;
        auto bank = recordBankCertificate(storedInInstallation(file));
        if (!bank)
            return;
        showBank(std::move(*bank));
        showBankButtons(true);
    }

    const InstallationSettings settings_;
    int warningDays_ = kDialogWarningDays;
    BankFile bank_;  ///< as stored
    QPushButton* del_ = nullptr;
    QPushButton* changePassword_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* reserve_ = nullptr;
    QPushButton* request_ = nullptr;
    QPushButton* plan_ = nullptr;
    QPushButton* card_ = nullptr;
    QPushButton* printCard_ = nullptr;
    QPushButton* authorityView_ = nullptr;
    QPushButton* userView_ = nullptr;
    QPushButton* bankView_ = nullptr;
    QPushButton* bankPrint_ = nullptr;
    QLineEdit* certificateFile_ = nullptr;
    QLineEdit* commonName_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* begins_ = nullptr;
    QLineEdit* ends_ = nullptr;
    QLineEdit* carrier_ = nullptr;
    QLineEdit* certificateFolder_ = nullptr;
    QLineEdit* bankFolder_ = nullptr;
    QLineEdit* bankFile_ = nullptr;
};

}  // namespace

void editSettings(const WinText& caption, QWidget* owner)
{
    TSetMP(caption, owner, providers::maySaveSettings()).exec();
}

}  // namespace sealalpha
