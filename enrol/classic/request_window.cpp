#include "enrol/classic/request_window.h"

#include "platform/ui/icons.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace enrolclassic {
namespace {

const QString kPlacement = "enrolclassic/TfMakeReq";

struct NavigatorButton {
    const char* icon;
    QString hint;
    std::function<void()> action;
};

QHBoxLayout* navigator(QWidget& owner, const std::vector<NavigatorButton>& buttons)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (const NavigatorButton& button : buttons) {
        auto* tool = new QToolButton(&owner);
        tool->setIcon(ui::icon(button.icon));
        tool->setToolTip(button.hint);
        tool->setAutoRaise(true);
        QObject::connect(tool, &QToolButton::clicked, &owner, button.action);
        row->addWidget(tool);
    }
    return row;
}

template <class Row>
std::vector<NavigatorButton> moves(enrol::RowTable<Row>& table)
{
    return {
        {"first", "В начало", [&table] { table.first(); }},
        {"previous", "К предыдущей ", [&table] { table.moveTo(std::max(table.currentIndex() - 1, 0)); }},
        {"next", "К следующей", [&table] { table.moveTo(std::min(table.currentIndex() + 1, table.size() - 1)); }},
        {"last", "В конец", [&table] { table.moveTo(table.size() - 1); }},
    };
}

QLabel* title(const QString& text)
{
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QWidget* pane(QLabel* heading, QTableView* grid, QHBoxLayout* below = nullptr)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading);
    layout->addWidget(grid, 1);
    if (below) {
        below->addStretch();
        layout->addLayout(below);
    }
    return widget;
}

/// Widths until the user sets his own: as many characters as given, and never less than the title.
void fitColumns(QTableView& grid, std::initializer_list<int> characters)
{
    QHeaderView& header = *grid.horizontalHeader();
    const QFontMetrics metrics = header.fontMetrics();
    const int padding = metrics.averageCharWidth() * 3;
    for (int column = 0; column < header.count(); ++column) {
        const int wanted = column < static_cast<int>(characters.size()) ? characters.begin()[column] : 0;
        const QString title = grid.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        header.resizeSection(column,
                             std::max(metrics.averageCharWidth() * wanted, metrics.horizontalAdvance(title) + padding));
    }
}

QVariant number(int value)
{
    return QString::number(value);
}

}  // namespace

TfMakeReq::TfMakeReq(Tdm& dm, QWidget* parent)
    : QDialog(parent), maker_(dm),
      organisations_(enrol::rowsModel<OrgRow>(
          dm.mdOrg, {{"Наименование", [](const OrgRow& row) { return ui::toQString(row.name); }},
                     {"Счет", [](const OrgRow& row) { return ui::toQString(row.account); }},
                     {"Номер клиента в АБС", [](const OrgRow& row) { return number(row.clientNumber); }},
                     {"Кол-во подписей", [](const OrgRow& row) { return number(row.countSign); }}})),
      signatures_(enrol::rowsModel<SignRow>(
          maker_.mdSign, {{"Пользователь", [](const SignRow& row) { return ui::toQString(row.userName); }},
                          {"Тип подписи", [](const SignRow& row) { return ui::toQString(row.signType); }}})),
      organisationGrid_(new QTableView), signatureGrid_(new QTableView)
{
    setWindowTitle("Параметры запроса на подключение");
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    organisationGrid_->setObjectName("organisations");
    signatureGrid_->setObjectName("signatures");
    enrol::showRows(*organisationGrid_, *organisations_);
    enrol::showRows(*signatureGrid_, *signatures_);
    for (QTableView* grid : {organisationGrid_, signatureGrid_})
        grid->horizontalHeader()->setHighlightSections(false);

    std::vector<NavigatorButton> signatureButtons = moves(maker_.mdSign);
    signatureButtons.push_back({"add", "Добавить подпись", [this] { maker_.insertSignature(); }});
    signatureButtons.push_back({"delete", "Удалить подпись", [this] { maker_.deleteSignature(); }});

    auto* splitter = new QSplitter;
    splitter->addWidget(pane(title("Подключаемые организации"), organisationGrid_));
    splitter->addWidget(pane(title("Подписи"), signatureGrid_, navigator(*this, signatureButtons)));
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 1);

    std::vector<NavigatorButton> organisationButtons = moves(dm.mdOrg);
    organisationButtons.push_back({"add", "Добавить организацию", [this] { maker_.insertOrganisation(); }});
    organisationButtons.push_back({"delete", "Удалить организацию", [this] { maker_.deleteOrganisation(); }});
    organisationButtons.push_back(
        {"edit", "Редактировать параметры организации", [this] { maker_.editOrganisation(); }});
    QHBoxLayout* bottom = navigator(*this, organisationButtons);
    bottom->addStretch();
    auto* makeRequest = new QPushButton(ui::icon("send"), "Создать запрос");
    auto* exit = new QPushButton(ui::icon("exit"), "Выход");
    makeRequest->setAutoDefault(false);
    exit->setAutoDefault(false);
    connect(makeRequest, &QPushButton::clicked, this, [this] {
        if (maker_.makeRequest())
            accept();
    });
    connect(exit, &QPushButton::clicked, this, [this] { done(3); });
    bottom->addWidget(makeRequest);
    bottom->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    const int wide = fontMetrics().averageCharWidth();
    resize(wide * 160, fontMetrics().lineSpacing() * 24);
    splitter->setSizes({wide * 105, wide * 55});
    ui::rememberPlacement(*this, kPlacement);
    fitColumns(*organisationGrid_, {34, 25});
    fitColumns(*signatureGrid_, {30});
    for (auto [grid, key] : {std::pair{organisationGrid_, "organisations"}, {signatureGrid_, "signatures"}})
        grid->horizontalHeader()->restoreState(ui::storedValue(kPlacement, key).toByteArray());
}

TfMakeReq::~TfMakeReq() = default;

void TfMakeReq::done(int result)
{
    // The grids' column layout is the user's and is kept for the next request.
    ui::storeValue(kPlacement, "organisations", organisationGrid_->horizontalHeader()->saveState());
    ui::storeValue(kPlacement, "signatures", signatureGrid_->horizontalHeader()->saveState());
    QDialog::done(result);
}

}  // namespace enrolclassic
