#include "enrol/reply/window/certificate_window.h"

#include "enrol/reply/installing.h"
#include "enrol/reply/new_organisation.h"
#include "enrol/reply/readiness_message.h"
#include "enrol/reply/window/help_view.h"
#include "platform/ui/confirmation.h"
#include "platform/ui/icons.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>

namespace enrolreply {
namespace {

constexpr int kHelpHeight = 169;
constexpr int kNameWidth = 191;
constexpr int kDescriptionWidth = 150;
constexpr int kValueWidth = 359;
constexpr int kWindowWidth = kNameWidth + kDescriptionWidth + kValueWidth + 100;
constexpr int kRoomForFields = 60;

QString text(const WinText& value)
{
    return ui::toQString(value);
}

QToolButton* toolButton(std::string_view picture, const WinText& hint)
{
    auto* button = new QToolButton;
    button->setIcon(ui::icon(picture));
    button->setIconSize({24, 24});
    button->setToolTip(text(hint));
    button->setAutoRaise(true);
    return button;
}

}  // namespace

TfCert::TfCert(CertificateAnswer& answer, const WindowSetup& setup, QWidget* parent) : QDialog(parent), answer_(answer)
{
    setWindowTitle(setup.caption);
    setObjectName("TfCert");

    auto* layout = new QVBoxLayout(this);
    help_ = new HelpView;
    help_->setMinimumHeight(kHelpHeight);
    help_->setMaximumHeight(kHelpHeight);
    help_->showPage(answer.helpPage());
    help_->setVisible(!answer.helpPage().empty());
    layout->addWidget(help_);
    if (answer.mode() == WindowMode::NewOrganisation)
        layout->addWidget(makeOrganisation());

    auto* lists = new QHBoxLayout;
    lists->addWidget(makeCertificates(), 2);
    lists->addWidget(makeFields(), 5);
    layout->addLayout(lists, 1);
    layout->addLayout(makeButtons(setup));

    resize(kWindowWidth, sizeHint().height() + kRoomForFields);
    ui::rememberPlacement(*this, "TfCert");
    subscription_ = answer_.certificates.subscribe([this] { selectionChanged(); });
    selectionChanged();
}

TfCert::~TfCert()
{
    answer_.certificates.unsubscribe(subscription_);
}

QWidget* TfCert::makeOrganisation()
{
    auto* group = new QGroupBox(text(" Информация об организации "_win));
    auto* form = new QFormLayout(group);
    const OrganisationRow shown = answer_.organisation.empty() ? OrganisationRow{} : answer_.organisation.at(0);
    for (const auto& [caption, value] :
         {std::pair{"Наименование"_win, text(shown.name)}, std::pair{"ИНН"_win, ui::toQString(shown.inn)}}) {
        auto* data = new QLabel(value);
        QFont bold = data->font();
        bold.setBold(true);
        data->setFont(bold);
        data->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(text(caption), data);
    }
    return group;
}

QWidget* TfCert::makeCertificates()
{
    auto* group = new QGroupBox(text(" Сертификаты "_win));
    auto* box = new QVBoxLayout(group);
    certificatesModel_ = enrol::rowsModel<CertificateRow>(
        answer_.certificates, {{text("Наименование"_win), [](const CertificateRow& row) { return text(row.name); }}});
    auto* grid = new QTableView;
    grid->setObjectName("certificates");
    enrol::showRows(*grid, *certificatesModel_);
    grid->setMinimumWidth(kNameWidth);
    box->addWidget(grid);
    return group;
}

QWidget* TfCert::makeFields()
{
    auto* group = new QGroupBox(text(" Информация о сертификате "_win));
    auto* box = new QVBoxLayout(group);
    const auto wholeValue = [](const FieldRow& row, int role) {
        return role == Qt::ToolTipRole ? QVariant(text(row.value)) : QVariant();
    };
    fieldsModel_ = enrol::rowsModel<FieldRow>(
        answer_.fields, {{text("Описание"_win), [](const FieldRow& row) { return text(row.description); }},
                         {text("Значение"_win), [](const FieldRow& row) { return text(row.value); }, wholeValue}});
    auto* grid = new QTableView;
    grid->setObjectName("fields");
    enrol::showRows(*grid, *fieldsModel_);
    grid->setColumnWidth(0, kDescriptionWidth);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grid->setMinimumWidth(kDescriptionWidth + kValueWidth / 2);
    grid->setMinimumHeight(kHelpHeight);
    box->addWidget(grid);
    return group;
}

QLayout* TfCert::makeButtons(const WindowSetup& setup)
{
    auto* buttons = new QHBoxLayout;
    viewButton_ = toolButton("certificate", "Просмотр сертификата"_win);
    viewButton_->setEnabled(false);
    connect(viewButton_, &QToolButton::clicked, this, [this] { answer_.viewSelected(); });
    auto* authorities = toolButton("shield", "Просмотр сертификата(ов) СА"_win);
    connect(authorities, &QToolButton::clicked, this, &TfCert::viewAuthorities);
    buttons->addWidget(viewButton_);
    buttons->addWidget(authorities);

    auto* install = new QPushButton(ui::icon("ok"), text("Установить сертификат"_win));
    connect(install, &QPushButton::clicked, this, &TfCert::install);
    buttons->addWidget(install);
    if (!setup.finishCaption.isEmpty()) {
        auto* finish = new QPushButton(ui::icon("send"), setup.finishCaption);
        connect(finish, &QPushButton::clicked, this, &TfCert::finish);
        buttons->addWidget(finish);
    }
    buttons->addStretch();
    auto* exit = new QPushButton(ui::icon("exit"), text("Выход"_win));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(exit);
    install->setDefault(true);
    return buttons;
}

void TfCert::selectionChanged()
{
    const CertificateRow* current = answer_.certificates.current();
    const int id = current ? current->id : -1;
    if (id == describedId_)
        return;
    describedId_ = id;
    viewButton_->setEnabled(false);
    if (current)
        viewButton_->setEnabled(answer_.describeSelected());
    else
        answer_.fields.clear();
}

void TfCert::viewAuthorities()
{
    const std::vector<ExtractedAuthority> authorities = answer_.extractAuthorities();
    if (authorities.size() == 1)
        showCertificate(authorities.front().path);
    else if (!authorities.empty())
        TfCaView(authorities, this).exec();
}

void TfCert::install()
{
    const bool bank = answer_.mode() == WindowMode::BankCertificate;
    const bool installed = bank ? installBankCertificate(answer_) : installUserCertificate(answer_);
    if (installed && answer_.mode() == WindowMode::UserCertificate)
        accept();
}

void TfCert::finish()
{
    if (answer_.mode() != WindowMode::NewOrganisation) {
        if (ui::confirmed(text("Пожалуйста подтвердите, создание сообщения о готовности к подключению."_win)))
            sendReadinessMessage();
        return;
    }
    // Whether the bank sent these settings is asked before anything else, as for every answer that installs.
    if (answer_.originAccepted() &&
        ui::confirmed(text("Пожалуйста подтвердите установку параметров новой организации."_win)) &&
        applyNewOrganisation(answer_.settingsFile()))
        accept();
}

TfCaView::TfCaView(const std::vector<ExtractedAuthority>& authorities, QWidget* parent)
    : QDialog(parent), authorities_(authorities)
{
    setWindowTitle(text("Просмотр сертификатов CA"_win));
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget;
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize({48, 48});
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setSpacing(12);
    for (int index = 0; index < std::ssize(authorities_); ++index) {
        auto* item = new QListWidgetItem(ui::icon("certificate"), ui::toQString(authorities_[index].entry), list_);
        item->setData(Qt::UserRole, index);
    }
    connect(list_, &QListWidget::itemClicked, this, [this] { viewSelected(); });
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    auto* view = new QPushButton(ui::icon("view"), text("Просмотр"_win));
    connect(view, &QPushButton::clicked, this, &TfCaView::viewSelected);
    auto* exit = new QPushButton(ui::icon("exit"), text("Выход"_win));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(view);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    ui::rememberPlacement(*this, "TfCaView");
}

void TfCaView::viewSelected()
{
    const QListWidgetItem* item = list_->currentItem();
    if (item && item->isSelected())
        showCertificate(authorities_.at(item->data(Qt::UserRole).toInt()).path);
}

}  // namespace enrolreply
