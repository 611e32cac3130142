#include "crypto/alpha/dialogs/certificate_viewer.h"
#include "crypto/alpha/certificates/certificate_file.h"

#include "crypto/alpha/certificates/certificate_printing.h"
#include "crypto/alpha/certificates/certificate_view.h"
#include "crypto/alpha/keys/installation_settings.h"
#include "crypto/alpha/keys/key_library.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/fixed_font.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sealalpha {
namespace {

constexpr int kMemoLines = 9;
constexpr int kWidthInCharacters = 56;
constexpr int kMemoPointSize = 15;
constexpr int kNameColumnWidth = 351;
const QString kMemoFamily = "Courier New";

/// Certificates have always been read in Courier New, or in the desktop's fixed font where that is missing.
QFont memoFont()
{
    return ui::fixedPitchFont(kMemoFamily, kMemoPointSize);
}

QPlainTextEdit* memo(const char* name, const std::vector<WinText>& lines)
{
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFont(memoFont());
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList text;
    for (const WinText& line : lines)
        text << ui::toQString(line);
    edit->setPlainText(text.join('\n'));
    edit->setMinimumHeight(edit->fontMetrics().height() * kMemoLines);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kWidthInCharacters);
    return edit;
}

QWidget* descriptionPage(const CertificateView& view)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel("Сертификат выдан:"));
    layout->addWidget(memo("mSubject", view.subject));
    layout->addWidget(new QLabel("Сертификат заверен:"));
    layout->addWidget(memo("mIssuer", view.issuer));
    auto* validity =
        new QLabel("Сертификат действителен с " + ui::toQString(view.validFrom) + " по " + ui::toQString(view.validTo));
    validity->setObjectName("validity");
    validity->setWordWrap(true);
    layout->addWidget(validity);
    return page;
}

QWidget* parametersPage(const CertificateView& view)
{
    auto* splitter = new QSplitter(Qt::Vertical);
    auto* names = new QTableWidget(static_cast<int>(view.parameters.size()), 1);
    names->setObjectName("mdInfo");
    names->setHorizontalHeaderLabels({"Наименование"});
    names->setColumnWidth(0, kNameColumnWidth);
    names->horizontalHeader()->setStretchLastSection(true);
    names->verticalHeader()->hide();
    names->setEditTriggers(QAbstractItemView::NoEditTriggers);
    names->setSelectionBehavior(QAbstractItemView::SelectRows);
    names->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; const auto& parameter : view.parameters)
        names->setItem(row++, 0, new QTableWidgetItem(ui::toQString(parameter.description)));
    names->resizeRowsToContents();
    auto* value = memo("mValue", {});
    QObject::connect(names, &QTableWidget::currentCellChanged, value, [&view, value](int row) {
        value->setPlainText(row < 0 ? QString() : ui::toQString(view.parameters[row].value));
    });
    names->setCurrentCell(0, 0);
    splitter->addWidget(names);
    splitter->addWidget(value);
    return splitter;
}

}  // namespace

bool showCertificate(std::string_view certFile)
{
    int code = 0;
    const auto certificate = readCertificateFile(certFile, code);
    if (!certificate)
        return false;
    const CertificateView view = viewOf(certificate->record());

    QDialog dialog(ui::dialogParent());
    dialog.setObjectName("TfViewCert");
    dialog.setWindowTitle("Сертификат");
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget;
    tabs->addTab(descriptionPage(view), " Описание ");
    tabs->addTab(parametersPage(view), " Параметры ");
    tabs->addTab(memo("mText", view.text), "Текст");
    layout->addWidget(tabs);

    // Which page the user looked at last is what they look for first.
    tabs->setCurrentIndex(ui::storedValue("TfViewCert", "tab", 0).toInt());

    auto* buttons = new QDialogButtonBox;
    if (readInstallationSettings().printButton) {
        const std::string file(certFile);
        QObject::connect(buttons->addButton("Печать", QDialogButtonBox::ActionRole), &QPushButton::clicked, &dialog,
                         [file] { std::ignore = printCertificate(file, kCertificateForm); });
    }
    QObject::connect(buttons->addButton("Выход", QDialogButtonBox::RejectRole), &QPushButton::clicked, &dialog,
                     &QDialog::reject);
    layout->addWidget(buttons);
    ui::rememberPlacement(dialog, "TfViewCert", ui::Placement::Position);
    dialog.exec();
    ui::storeValue("TfViewCert", "tab", tabs->currentIndex());
    return true;
}

}  // namespace sealalpha
