#include "crypto/alpha/dialogs/import_dialog.h"

#include "crypto/alpha/certificates/stores.h"
#include "crypto/alpha/keys/key_library.h"
#include "platform/certs/certificate.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sealalpha {
namespace {

constexpr int kFileWidthInCharacters = 56;
const QString kFilter = "Файлы сертификатов (*.pem *.cer);;Все файлы (*.*)";

QLineEdit* fileEdit(QDialog& dialog, QVBoxLayout& into, const QString& title, const char* name)
{
    auto* group = new QGroupBox(title);
    auto* row = new QHBoxLayout(group);
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kFileWidthInCharacters);
    auto* browse = new QPushButton("...");
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance("...") * 3);
    browse->setAutoDefault(false);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, edit] {
        const QString chosen =
            QFileDialog::getOpenFileName(&dialog, {}, edit->text(), kFilter, nullptr, QFileDialog::DontUseNativeDialog);
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    row->addWidget(edit);
    row->addWidget(browse);
    into.addWidget(group);
    return edit;
}

std::string storedPath(const QLineEdit& edit)
{
    return platform::dosFromUtf8(edit.text().toStdString());
}

}  // namespace

std::optional<ImportFiles> askImportFiles(const WinText& signatureName)
{
    QDialog dialog(ui::dialogParent());
    dialog.setObjectName("TfImportCert");
    dialog.setWindowTitle("Укажите местонахождение сертификатов");
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QLineEdit* authority = fileEdit(dialog, *layout, "Сертификат удостоверяющего центра (авторитета)", "feCACert");
    QLineEdit* client = fileEdit(dialog, *layout, "Сертификат клиента", "feCliCert");
    authority->setText(ui::storedValue("TfImportCert", "feCACert").toString());

    const ui::ConfirmButtons buttons = ui::confirmButtons(dialog, "Ввод", [&] {
        const std::string authorityFile = storedPath(*authority);
        const std::string clientFile = storedPath(*client);
        if (!platform::isFile(resolved(authorityFile))) {
            wxf::wxfWinErrorMessage("Файл сертификата удостоверяющего центра (авторитета) не найден !"_win);
            return authority->setFocus();
        }
        if (!platform::isFile(resolved(clientFile))) {
            wxf::wxfWinErrorMessage("Файл сертификата клиента не найден !"_win);
            return client->setFocus();
        }
        const auto certificate = platform::certs::Certificate::readFile(resolved(clientFile));
        if (!certificate)
            return libraryError(certificate.code(), "Чтение файла сертификата"_win);
        // Only what the authority chosen here has issued may become a signature's certificate.
        if (verifyCertificateFile(clientFile, authorityFile) != 0) {
            wxf::wxfWinErrorMessage("Сертификат клиента не заверен указанным удостоверяющим центром !"_win);
            return client->setFocus();
        }
        const WinText commonName = certificate->record().subject.commonName;
        if (commonName.empty())
            return wxf::wxfWinErrorMessage("Информация о имени пользоателя в сертификате пуста !!!"_win);
        if (commonName != signatureName)
            return wxf::wxfWinErrorMessage(formatText("Имя пользователя в серитфикате отличается от имени подписи "
                                                      "!\nФайл сертификата предназначен для '%s'"_win,
                                                      commonName));
        dialog.accept();
    });
    buttons.confirm->setDefault(true);
    buttons.cancel->setText("Отмена");
    layout->addWidget(buttons.box);
    ui::rememberPlacement(dialog, "TfImportCert", ui::Placement::Position);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    ui::storeValue("TfImportCert", "feCACert", authority->text());
    return ImportFiles{storedPath(*authority), storedPath(*client)};
}

}  // namespace sealalpha
