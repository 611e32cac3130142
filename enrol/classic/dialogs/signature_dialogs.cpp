// TfTypeSign and TfAddSign: the role of a signature for an organisation, and which signature it gets.

#include "enrol/classic/dialogs/dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/text.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace enrolclassic {
namespace {

constexpr int kNewSignature = 0;
constexpr int kFromList = 1;
constexpr int kListRows = 8;

std::optional<WinText> noProblem()
{
    return std::nullopt;
}

}  // namespace

std::optional<int> ScreenDialogs::chooseRole(const WinText& keyName, int lastRole)
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle("Тип подписи клиента");

    auto* client = new QHBoxLayout;
    client->addWidget(new QLabel("Клиент"));
    auto* name = new QLabel(ui::toQString(keyName));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    client->addWidget(name, 1);

    auto* kinds = new QGroupBox("Тип подписи");
    QButtonGroup* kind = radioGroup(*kinds, {{"Первая", kFirstSign}, {"Вторая", kSecondSign}});
    kind->button(lastRole == kSecondSign ? kSecondSign : kFirstSign)->setChecked(true);

    auto* clientRow = new QWidget;
    clientRow->setLayout(client);
    client->setContentsMargins(0, 0, 0, 0);
    stack(dialog, {clientRow, kinds, goOnButtons(dialog, noProblem, false, "Сохранить")});
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return kind->checkedId();
}

std::optional<AddChoice> ScreenDialogs::addSignature(const std::vector<OfferedSignature>& offered)
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle("Добавить подпись");

    auto* ways = new QGroupBox("Вариант создания");
    QButtonGroup* way = radioGroup(*ways, {{"Новая подпись", kNewSignature}, {"Из списка", kFromList}});
    way->button(kNewSignature)->setChecked(true);

    auto* list = new QTreeWidget;
    list->setHeaderLabels({"Имя пользователя"});
    list->setRootIsDecorated(false);
    list->header()->setStretchLastSection(true);
    for (const OfferedSignature& signature : offered) {
        auto* item = new QTreeWidgetItem(list, {ui::toQString(signature.name)});
        item->setData(0, Qt::UserRole, signature.userId);
    }
    list->setCurrentItem(list->topLevelItem(0));
    list->setMinimumHeight(list->fontMetrics().lineSpacing() * kListRows);
    // Picking a signature means taking it from the list.
    QObject::connect(list, &QTreeWidget::itemClicked, &dialog, [way] { way->button(kFromList)->setChecked(true); });
    auto* available = new QGroupBox("Доступные подписи");
    (new QVBoxLayout(available))->addWidget(list);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(ways);
    layout->addWidget(available, 1);
    layout->addWidget(goOnButtons(dialog, noProblem, false));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (way->checkedId() == kNewSignature || !list->currentItem())
        return AddChoice{};
    return AddChoice{list->currentItem()->data(0, Qt::UserRole).toInt()};
}

}  // namespace enrolclassic
