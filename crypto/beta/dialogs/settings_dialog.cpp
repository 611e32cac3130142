#include "crypto/beta/dialogs/settings_dialog.h"

#include "account/user.h"
#include "crypto/beta/keys/certificate_request.h"
#include "crypto/beta/keys/key_generation.h"
#include "crypto/beta/library_error.h"
#include "crypto/beta/settings.h"
#include "crypto/providers/shared/dialogs/folder_chooser.h"
#include "crypto/providers/shared/dialogs/key_password_form.h"
#include "crypto/providers/shared/dialogs/signature_settings.h"
#include "crypto/providers/shared/task_settings.h"
#include "platform/certs/certificate.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sealbeta {
namespace {

namespace certs = platform::certs;

constexpr int kPathColumns = 40;

void complain(const WinText& text)
{
    wxf::wxfErrorMessage(WIN2DOS(text));
}

/// A chosen folder's files, as the record keeps them (cp1251, backslashes).
struct FolderLayout {
    std::string keys;
    std::string certificates;
    std::string bank;
    std::string authority;

    explicit FolderLayout(const QString& chosen)
        : keys(recordPath(platform::storedPath(chosen.toStdString())) + "\\"), certificates(keys + "cert\\"),
          bank(certificates + "bank.pem"), authority(keys + "ca\\cacert.pem")
    {}
};

bool exists(std::string_view recordValue)
{
    return platform::isFile(pathOf(recordValue));
}

QLineEdit* pathEdit()
{
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kPathColumns);
    return edit;
}

QGroupBox* boxOf(const QString& title, QWidget* content)
{
    auto* box = new QGroupBox(title);
    (new QVBoxLayout(box))->addWidget(content);
    return box;
}

const providers::SignatureSettingsForm kForm{.objectName = "TSet_MP",
                                             .section = kKeySection,
                                             .listTitle = "Ключи",
                                             .roleDirection = Qt::Horizontal,
                                             .keepsOneRecord = true};

class TSet_MP final : public providers::SignatureSettings {
public:
    TSet_MP(QWidget* parent, const WinText& caption, bool canSave)
        : SignatureSettings(parent, caption, canSave, kForm), edCertPath(pathEdit()), edCertFile(pathEdit()),
          lFullName(new QLabel), lOrganization(new QLabel), lTitle(new QLabel), edKeyPath(pathEdit()),
          edBankCert(pathEdit()), edCAFile(pathEdit())
    {
        std::ignore = providers::getTaskRec(kSetSection);

        auto* parameters = new QGroupBox("Параметры");
        auto* parameterLayout = new QFormLayout(parameters);
        parameterLayout->addRow("Полное имя", lFullName);
        parameterLayout->addRow("Организация", lOrganization);
        parameterLayout->addRow("Должность", lTitle);
        auto* certificate = new QGroupBox("Сертификат");
        auto* certificateLayout = new QFormLayout(certificate);
        certificateLayout->addRow("Путь:", edCertPath);
        certificateLayout->addRow("Файл сертификата:", edCertFile);
        certificateLayout->addRow(parameters);

        auto* details = new QVBoxLayout;
        details->addWidget(certificate);
        details->addWidget(roleChoice());
        details->addWidget(boxOf("Директория ключей", edKeyPath));
        details->addWidget(boxOf("Сертификат банка", edBankCert));
        details->addWidget(boxOf("Сертификат CA", edCAFile));
        details->addStretch();

        auto* lists = new QHBoxLayout;
        lists->addWidget(signatureList());
        lists->addLayout(details, 1);

        auto* create = new QPushButton(ui::icon("document-new"), "Создать ключ");
        auto* add = new QPushButton(ui::icon("add"), "Добавить подпись");
        auto* remove = new QPushButton(ui::icon("delete"), "Удалить подпись");
        bRequest = new QPushButton(ui::icon("document"), "Запрос сертификата");
        connect(create, &QPushButton::clicked, this, [this] { createKey(); });
        connect(add, &QPushButton::clicked, this, [this] { addSignature(); });
        connect(remove, &QPushButton::clicked, this, [this] { removeFocused(); });
        connect(bRequest, &QPushButton::clicked, this, [this] { requestSelected(); });
        // The form has always carried a password change that it never shows and that does nothing.
        auto* changePassword = new QPushButton("Сменить пароль");
        changePassword->setObjectName("bChangePassword");
        changePassword->hide();

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(lists);
        start(*layout, {create, add, remove, bRequest, changePassword});
    }

private:
    static QString shown(const core::SimpleRecord& record, std::string_view key)
    {
        return ui::toQString(WinText::fromBytes(record.asString(key)));
    }

    void showParameters(const core::SimpleRecord& record)
    {
        // A signature added without choosing its folder has no certificate yet: nothing to read.
        if (record.asString(kCertFile).empty())
            return clearParameters();
        const auto certificate = certs::Certificate::readFile(storedPath(record, kCertPath) +
                                                              WIN2DOS(WinText::fromBytes(record.asString(kCertFile))));
        if (!certificate)
            return showMesproError(certificate.code(), "Чтение файла сертификата"_win);
        const certs::NameRecord subject = certificate->record().subject;
        lFullName->setText(ui::toQString(subject.commonName));
        lOrganization->setText(ui::toQString(subject.organization));
        lTitle->setText(ui::toQString(subject.title));
    }

    void clearParameters()
    {
        for (QLabel* label : {lFullName, lOrganization, lTitle})
            label->clear();
    }

    void showSignature(core::SimpleRecord* record) override
    {
        bRequest->setEnabled(record != nullptr);
        if (!record) {
            for (QLineEdit* edit : {edCertPath, edCertFile, edKeyPath, edBankCert, edCAFile})
                edit->clear();
            return clearParameters();
        }
        edCertFile->setText(shown(*record, kCertFile));
        edCertPath->setText(shown(*record, kCertPath));
        edKeyPath->setText(shown(*record, kKeyPath));
        edBankCert->setText(shown(*record, kBankCert));
        edCAFile->setText(shown(*record, kCaFile));
        if (record->asInt(contracts::kSignatureRole) == 0)
            return clearParameters();
        showParameters(*record);
    }

    /// A new name, told apart from every listed one.
    std::optional<QString> askName()
    {
        bool ok = false;
        const QString name = QInputDialog::getText(this, "Новый ключ", "Имя ключа:", QLineEdit::Normal, {}, &ok);
        if (!ok || name.isEmpty())
            return std::nullopt;
        if (refusesName(ui::toWin(name))) {
            complain("Дублирование имени ключа"_win);
            return std::nullopt;
        }
        return name;
    }

    static QString programFolder()
    {
        std::string folder = platform::resolvePath(account::remakePath("")).string();
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return QString::fromStdString(folder);
    }

    std::optional<QString> askFolder()
    {
        return providers::chooseFolder("Выбор диретории ключей", account::remakePath(""));
    }

    /// The certificate of the folder issued to that name; nothing after a message.
    std::optional<std::string> certificateOf(const FolderLayout& layout, const QString& name)
    {
        const std::string folder = pathOf(layout.certificates);
        for (const std::string& file : certs::certificateFiles(folder)) {
            const auto certificate = certs::Certificate::readFile(file);
            if (certificate && certificate->record().subject.commonName == ui::toWin(name))
                return recordPath(file.substr(file.find_last_of("\\/") + 1));
        }
        complain("Файл ключа с именем владельца "_win + ui::toWin(name) + " не найден !"_win);
        return std::nullopt;
    }

    void addSignature()
    {
        const auto name = askName();
        if (!name)
            return;
        // A cancelled choice keeps the program's folder and looks for no certificate.
        const auto folder = askFolder();
        const FolderLayout layout(folder.value_or(programFolder()));
        const auto file = folder ? certificateOf(layout, *name) : std::optional<std::string>("");
        if (!file)
            return;
        if (!exists(layout.bank))
            return complain("Не найден сертификат банка !"_win);
        if (!exists(layout.authority))
            return complain("Не найден сертификат CA (Авторитета) !"_win);

        append({{std::string(contracts::kSignatureName), ui::toDos(*name)},
                {std::string(kCertPath), layout.certificates},
                {std::string(kCertFile), *file},
                {std::string(kKeyPath), layout.keys},
                {std::string(kBankCert), layout.bank},
                {std::string(kCaFile), layout.authority},
                {std::string(contracts::kSignatureRole), std::to_string(static_cast<int>(chosenRole()))}});
    }

    void createKey()
    {
        const auto typed = providers::runKeyForm(providers::KeyFormMode::NewKey);
        if (!typed)
            return;
        if (refusesName(ui::toWin(typed->name)))
            return complain("Дублирование имени ключа"_win);
        const QString folder = askFolder().value_or(programFolder());
        const FolderLayout layout(folder);
        const std::string keyFolder = pathOf(layout.keys);
        const std::string password = ui::toDos(typed->newPassword);
        if (makeKey(true, keyFolder, password) != kMakeOk)
            return;
        append({{std::string(contracts::kSignatureName), ui::toDos(typed->name)},
                {std::string(kCertPath), layout.certificates},
                {std::string(kCertFile), ""},
                {std::string(kKeyPath), layout.keys},
                {std::string(kCaFile), layout.authority},
                {std::string(contracts::kSignatureRole), "0"}});
        edBankCert->setText(ui::toQString(WinText::fromBytes(layout.bank)));
        if (wxf::wxfAnswerMessage("Создать запрос на сертификат ?"_dos))
            requestCertificate(ui::toWin(typed->name), keyFolder, password);
    }

    void requestSelected()
    {
        const core::SimpleRecord* const record = focused();
        if (!record)
            return;
        const QString name = ui::toQString(record->asString(contracts::kSignatureName));
        const auto typed = providers::runKeyForm(providers::KeyFormMode::EnterPassword, name);
        if (typed)
            requestCertificate(ui::toWin(name), storedPath(*record, kKeyPath), ui::toDos(typed->oldPassword));
    }

    QLineEdit* edCertPath;
    QLineEdit* edCertFile;
    QLabel* lFullName;
    QLabel* lOrganization;
    QLabel* lTitle;
    QLineEdit* edKeyPath;
    QLineEdit* edBankCert;
    QLineEdit* edCAFile;
    QPushButton* bRequest = nullptr;
};

}  // namespace

void editSettings(const WinText& caption)
{
    TSet_MP(ui::dialogParent(), caption, providers::maySaveSettings()).exec();
}

}  // namespace sealbeta
