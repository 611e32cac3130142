#include "crypto/alpha/dialogs/settings_dialog.h"
#include "crypto/alpha/certificates/certificate_file.h"

#include "account/user.h"
#include "account/user_lock.h"
#include "crypto/alpha/certificates/certificate_printing.h"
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
#include "crypto/providers/shared/roles.h"
#include "crypto/providers/shared/signature_list.h"
#include "crypto/providers/shared/task_settings.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/carrier.h"
#include "platform/certs/certificate.h"
#include "platform/certs/trust.h"
#include "platform/os/file_system.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"
#include "view/messages.h"
#include "view/rights_check.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sealalpha {
namespace {

using contracts::SignerRole;
using platform::certs::Certificate;

constexpr int kMoscowOffset = 3 * 60 * 60;
constexpr int kDialogWarningDays = 30;
constexpr int kFieldWidthInCharacters = 40;
constexpr int kListRows = 8;
const QString kCertificateFilter = "Сертификаты Message Pro (*.pem *.cer)";

bool maySave()
{
    if (account::lockUserMode(account::LockSlot::CryptoSettings))
        return wxf::checkRights(wxf::Right::Settings, wxf::Refusal::Silent);
    wxf::wxfErrorMessage("Установки редактирует другой пользователь. Вы не сможете сохранить изменения"_dos);
    return false;
}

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

class TSetMP final : public QDialog {
public:
    TSetMP(const WinText& caption, QWidget* owner, bool canSave)
        : QDialog(owner), canSave_(canSave), settings_(readInstallationSettings()), list_(kKeySection)
    {
        setObjectName("TSet_MP");
        setWindowTitle(ui::toQString(caption));
        auto* layout = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        top->addLayout(makeSignatures(), 1);
        top->addLayout(makeActions());
        layout->addLayout(top);
        layout->addWidget(makeCertificate());
        layout->addWidget(makeBank());

        const ui::ConfirmButtons buttons = ui::confirmButtons(*this, "Запомнить", [this] { save(); });
        save_ = buttons.confirm;
        save_->setObjectName("bSave");
        save_->setEnabled(false);
        layout->addWidget(buttons.box);
        fill();
    }

private:
    QLayout* makeSignatures()
    {
        auto* column = new QVBoxLayout;
        lv_ = new QTreeWidget;
        lv_->setObjectName("lv");
        lv_->setHeaderLabels({"Подписи"});
        lv_->setRootIsDecorated(false);
        lv_->setMinimumHeight(lv_->fontMetrics().height() * kListRows);
        connect(lv_, &QTreeWidget::currentItemChanged, this, [this] { showSignature(); });
        column->addWidget(lv_);

        auto* types = new QGroupBox("Тип");
        auto* typesLayout = new QVBoxLayout(types);
        type_ = new QButtonGroup(this);
        int index = 0;
        for (const char* text : {"1-я подпись", "2-я подпись", "Подпись оператора"}) {
            auto* button = new QRadioButton(text);
            type_->addButton(button, index++);
            typesLayout->addWidget(button);
        }
        type_->button(0)->setChecked(true);
        connect(type_, &QButtonGroup::idClicked, this, [this](int choice) { chooseType(choice); });
        column->addWidget(types);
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
        del_ = action(*column, "bDel", "Удаление подписи", "delete", &TSetMP::deleteSignature);
        auto* create = action(*column, "BitBtn1", "Создать подпись", "key", &TSetMP::createSignature);
        changePassword_ = action(*column, "bbChangePsw", "Смена пароля подписи", "lock", &TSetMP::changePassword);
        request_ = action(*column, "bbRequestCert", "Запрос сертификата", "certificate", &TSetMP::requestCertificate);
        request_->setVisible(settings_.administrator);
        plan_ = action(*column, "bbKeyPlan", "Плановая смена ключа", "refresh", &TSetMP::planChange);
        plan_->setVisible(settings_.administrator);
        reserve_ = action(*column, "bReserv", "Резервное копирование", "copy", &TSetMP::reserveCopy);
        auto* import = action(*column, "bbImportCert", "Импорт сертификата", "import", &TSetMP::importCertificate);
        authorityView_ = action(*column, "bCACert", "Просмотр сертификата СА", "certificate", &TSetMP::viewAuthority);
        create->setVisible(settings_.administrator);
        import->setVisible(settings_.administrator);
        import_ = import;
        column->addStretch();
        return column;
    }

    QWidget* makeCertificate()
    {
        auto* group = new QGroupBox("Текущий сертификат");
        auto* form = new QFormLayout(group);
        certificateFile_ = readOnlyEdit("Edit1");
        commonName_ = readOnlyEdit("edCN");
        title_ = readOnlyEdit("edTitle");
        begins_ = readOnlyEdit("edDateBegin");
        ends_ = readOnlyEdit("edDateEnd");
        carrier_ = readOnlyEdit("Edit3");
        certificateFolder_ = readOnlyEdit("edDirCert");
        auto* fileRow = new QHBoxLayout;
        fileRow->addWidget(certificateFile_);
        printCard_ =
            toolButton(*fileRow, "sbPrintCert", "Печать карточки регистрации", "print", [this] { printCard(); });
        card_ = toolButton(*fileRow, "sbCard", "Данные карточки регистрации", "edit", [this] { editCard(); });
        userView_ = toolButton(*fileRow, "sbUserCert", "Просмотр текущего сертификата", "view",
                               [this] { viewFile(certificateFolder_->text() + certificateFile_->text()); });
        form->addRow("Файл сертификата:", fileRow);
        form->addRow("Полное имя", commonName_);
        form->addRow("Должность", title_);
        form->addRow("Начало периода действия\n(по Московскому времени)", begins_);
        form->addRow("Конец периода действия\n(по Московскому времени)", ends_);
        form->addRow("Каталог ключевого носителя", carrier_);
        form->addRow("Каталог сертификатов пользователя", certificateFolder_);
        return group;
    }

    QWidget* makeBank()
    {
        auto* group = new QGroupBox("Сертификаты банка");
        auto* form = new QFormLayout(group);
        bankFolder_ = readOnlyEdit("edDirBankCert");
        bankFile_ = readOnlyEdit("edBankCert");
        form->addRow("Каталог", bankFolder_);
        auto* fileRow = new QHBoxLayout;
        fileRow->addWidget(bankFile_);
        toolButton(*fileRow, "sbSetBankCert", "Установить текущий сертификат", "folder-open", [this] {
            chooseBankCertificate();
        })->setVisible(!settings_.floppySubfolders);
        bankView_ = toolButton(*fileRow, "sbBankCert", "Просмотр текущего сертификата банка", "view",
                               [this] { viewFile(bankFolder_->text() + bankFile_->text()); });
        form->addRow("Текущий сертификат", fileRow);
        return group;
    }

    void fill()
    {
        for (int row = 0; row < list_.count(); ++row)
            addRow(list_.nameAt(row), list_.roleAt(row));
        const core::TaskINI* const settings = account::getZBR_INIT();
        const auto bank = settings ? bankSettings(*settings) : std::nullopt;
        bankFolder_->setText(ui::toQString(bank ? std::string_view(bank->folder) : "mespro\\cert\\bank"));
        bankFile_->setText(bank ? ui::toQString(bank->certificate.substr(bank->folder.size())) : QString());
        bankView_->setEnabled(bank && platform::isFile(resolved(bank->certificate)));
        warningDays_ = settings ? settings->record(kBankSettings).asInt("CONFIRM_DAY") : 0;
        if (warningDays_ == 0)
            warningDays_ = kDialogWarningDays;
        if (lv_->topLevelItemCount() > 0)
            lv_->setCurrentItem(lv_->topLevelItem(0));
        else
            showSignature();
    }

    void addRow(const WinText& name, SignerRole role)
    {
        auto* item = new QTreeWidgetItem(lv_, {ui::toQString(name)});
        item->setIcon(0, ui::icon(providers::kRolePictures[providers::pictureOf(role)]));
    }

    [[nodiscard]] int currentRow() const
    {
        QTreeWidgetItem* item = lv_->currentItem();
        return item ? lv_->indexOfTopLevelItem(item) : -1;
    }

    void showSignature()
    {
        const int row = currentRow();
        for (QLineEdit* edit : {certificateFile_, commonName_, title_, begins_, ends_, carrier_, certificateFolder_}) {
            edit->clear();
            paint(*edit, nullptr, nullptr);
        }
        del_->setEnabled(row >= 0);
        changePassword_->setEnabled(row >= 0);
        card_->setEnabled(row >= 0);
        import_->setEnabled(row >= 0);
        reserve_->setEnabled(row >= 0);
        request_->setEnabled(row >= 0);
        const bool hasCertificate = row >= 0 && !list_.at(row).asString("CertFile").empty();
        userView_->setEnabled(hasCertificate);
        plan_->setEnabled(hasCertificate);
        printCard_->setEnabled(hasCertificate);
        authorityView_->setEnabled(hasCertificate);
        if (row < 0)
            return;
        const core::SimpleRecord& record = list_.at(row);
        certificateFile_->setText(ui::toQString(record.asString("CertFile")));
        certificateFolder_->setText(ui::toQString(record.asString("CertPath")));
        carrier_->setText(ui::toQString(record.asString("KeyPath")));
        const SignerRole role = list_.roleAt(row);
        if (role == SignerRole::None)
            return;
        type_->button(providers::choiceOf(role))->setChecked(true);
        if (!record.asString("CertFile").empty())
            showCertificate(record.asString("CertPath") + record.asString("CertFile"));
    }

    void showCertificate(const std::string& file)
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

    void chooseType(int choice)
    {
        const int row = currentRow();
        if (row < 0 || list_.roleAt(row) == SignerRole::None)
            return;
        const SignerRole role = providers::kChoosableRoles[choice];
        lv_->currentItem()->setIcon(0, ui::icon(providers::kRolePictures[choice]));
        if (list_.setRole(row, role))
            changed();
    }

    void deleteSignature()
    {
        const int row = currentRow();
        if (row < 0)
            return;
        {
            // The list's rows are the copy's records, and must not be read while they differ.
            const QSignalBlocker quiet(lv_);
            delete lv_->takeTopLevelItem(row);
        }
        list_.remove(row);
        changed();
        showSignature();
    }

    void createSignature()
    {
        auto created = createSignatureRecord(list_);
        if (!created)
            return;
        list_.add(std::move(created->record));
        const int row = list_.count() - 1;
        askCard(row);
        addRow(list_.nameAt(row), SignerRole::None);
        lv_->setCurrentItem(lv_->topLevelItem(row));
        changed();
        if (wxf::wxfAnswerMessage("Создать запрос на сертификат ?"_dos))
            std::ignore = makeCertificateRequest(list_.at(row), created->password, type_->checkedId() + 1);
    }

    void registerSignature()
    {
        const SignerRole role = providers::kChoosableRoles[type_->checkedId()];
        auto record = registerSignatureRecord(role);
        if (!record)
            return;
        list_.add(std::move(*record));
        askCard(list_.count() - 1);
        addRow(list_.nameAt(list_.count() - 1), role);
        lv_->setCurrentItem(lv_->topLevelItem(list_.count() - 1));
        changed();
    }

    void changePassword()
    {
        const int row = currentRow();
        if (row >= 0)
            changeSignaturePassword(list_.nameAt(row), list_.at(row).asString("KeyPath"));
    }

    void importCertificate()
    {
        const int row = currentRow();
        const SignerRole role = providers::kChoosableRoles[type_->checkedId()];
        if (row < 0 || !importCertificates(list_.at(row), role))
            return;
        list_.touch();
        lv_->currentItem()->setIcon(0, ui::icon(providers::kRolePictures[providers::choiceOf(role)]));
        changed();
        showSignature();
    }

    void requestCertificate()
    {
        const int row = currentRow();
        if (row < 0)
            return;
        const auto key = providers::askKeyEntry(providers::KeyDialogMode::PasswordOnly, list_.nameAt(row));
        if (key)
            std::ignore = makeCertificateRequest(list_.at(row), key->password, type_->checkedId() + 1);
    }

    void printCard()
    {
        const int row = currentRow();
        if (row < 0)
            return;
        const core::SimpleRecord& signature = list_.at(row);
        const std::string file = signature.asString("CertPath") + signature.asString("CertFile");
        if (!settings_.floppySubfolders) {
            std::ignore = printCertificate(file, kCertificateForm);
            return;
        }
        const core::TaskINI* user = account::getZBR_INIT();
        const core::SimpleRecord payer = user ? user->record("SetPlat") : core::SimpleRecord();
        const CardData card = cardDataOf(signature);
        const contracts::CardTexts texts = {payer.asString("NAME_PLAT"),
                                            payer.asString("ADDR_PLAT"),
                                            payer.asString("ADDR_PLAT"),
                                            {},
                                            payer.asString("Phone"),
                                            payer.asString("Fax"),
                                            payer.asString("Mail"),
                                            {},
                                            signature.asString(contracts::kSignatureName),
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
        const int row = currentRow();
        if (row < 0)
            return;
        CardData card = cardDataOf(list_.at(row));
        if (!editCardData(list_.nameAt(row), card))
            return;
        storeCardData(card, list_.at(row));
        list_.touch();
        changed();
    }

    /// A new signature's card is asked for at once; cancelled, it stays empty.
    void askCard(int row)
    {
        CardData card;
        if (!editCardData(list_.nameAt(row), card))
            card = {};
        storeCardData(card, list_.at(row));
    }

    void planChange()
    {
        const int row = currentRow();
        if (row >= 0 && planKeyChange(list_.at(row), type_->checkedId() + 1)) {
            list_.touch();
            changed();
        }
    }

    void reserveCopy()
    {
        const int row = currentRow();
        if (row < 0)
            return;
        auto target = providers::chooseKeyDir(
            "Выбор директории резервных ключей"_win, resolved(""),
            {.tokenPresent = [](std::string_view path) { return platform::certs::tokenPresent(path); }});
        if (!target)
            return;
        if (*target == "a:")
            *target = "a:\\" + list_.at(row).asString(contracts::kSignatureName) + "\\";
        std::ignore = makeReserveCopy(list_.at(row).asString("KeyPath"), *target);
    }

    void viewFile(const QString& file) { showCertificate(platform::dosFromUtf8(file.toStdString())); }

    void viewAuthority()
    {
        const QString folder = ui::toQString(std::string_view(
            resolved(carrier_->text().isEmpty()
                         ? std::string()
                         : platform::certs::authorityFolder(platform::dosFromUtf8(carrier_->text().toStdString())))));
        const QString file =
            QFileDialog::getOpenFileName(this, "Выбор сертификата авторитета", folder, kCertificateFilter, nullptr,
                                         QFileDialog::DontUseNativeDialog);
        if (!file.isEmpty())
            viewFile(file);
    }

    // Saved at once, as the coding runs need it whatever becomes of the rest.
    void chooseBankCertificate()
    {
        const QString file = QFileDialog::getOpenFileName(
            this, {}, ui::toQString(std::string_view(resolved(bankFolder_->text().toStdString()))), kCertificateFilter,
            nullptr, QFileDialog::DontUseNativeDialog);
        if (file.isEmpty())
            return;
        const auto bank = recordBankCertificate(platform::dosFromUtf8(file.toStdString()));
        if (!bank)
            wxf::errMsg(wxf::ErrorText::WriteDisk);
        const std::string path = storedInInstallation(platform::dosFromUtf8(file.toStdString()));
        const std::size_t slash = path.find_last_of("\\/") + 1;
        bankFolder_->setText(ui::toQString(std::string_view(path.substr(0, slash))));
        bankFile_->setText(ui::toQString(std::string_view(path.substr(slash))));
        bankView_->setEnabled(true);
    }

    void changed() { save_->setEnabled(canSave_); }

    void save()
    {
        if (list_.save())
            return accept();
        wxf::errMsg(wxf::ErrorText::WriteDisk);
    }

    const bool canSave_;
    const InstallationSettings settings_;
    providers::SignatureList list_;
    int warningDays_ = kDialogWarningDays;
    QTreeWidget* lv_ = nullptr;
    QButtonGroup* type_ = nullptr;
    QPushButton* save_ = nullptr;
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
    TSetMP(caption, owner, maySave()).exec();
}

}  // namespace sealalpha
