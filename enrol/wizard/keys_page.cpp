#include "enrol/wizard/keys_page.h"

#include "enrol/shared/rows_model.h"
#include "enrol/wizard/data_module.h"
#include "enrol/wizard/help_pages.h"
#include "enrol/wizard/help_window.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace enrolwizard {
namespace {

QIcon imageOf(KeyImage image)
{
    switch (image) {
    case KeyImage::First:
        return ui::icon("signer-first");
    case KeyImage::Second:
        return ui::icon("signer-second");
    case KeyImage::Operator:
        return ui::icon("user");
    case KeyImage::NoRole:
        break;
    }
    return ui::icon("key");
}

QPushButton* button(const char* name, const QString& caption)
{
    auto* made = new QPushButton(caption);
    made->setObjectName(name);
    return made;
}

/// The first, the second and the operator's.
constexpr int kRolesShown = 3;

}  // namespace

TfrStep7::TfrStep7(Tdm& module) : keys_(module)
{
    setObjectName("TfrStep7");
    auto* group = new QGroupBox("Создание ключей ЭЦП ");
    auto* row = new QHBoxLayout(group);

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel("Ключи \nуже созданные\nв системе"));
    lv = new QTreeWidget;
    lv->setObjectName("lv");
    lv->setHeaderLabels({"Наименование"});
    lv->setRootIsDecorated(false);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    listColumn->addWidget(lv, 1);
    row->addLayout(listColumn, 1);

    auto* actions = new QVBoxLayout;
    auto* kinds = new QGroupBox("Тип подписи");
    kinds->setObjectName("RadioGroup1");
    auto* kindsLayout = new QVBoxLayout(kinds);
    RadioGroup1 = new QButtonGroup(this);
    int index = 0;
    for (const char* caption : {"1-ая подпись", "2-ая подпись", "Подпись оператора"}) {
        auto* choice = new QRadioButton(caption);
        RadioGroup1->addButton(choice, index++);
        kindsLayout->addWidget(choice);
    }
    RadioGroup1->button(SignatureKeys::kFirstRole)->setChecked(true);
    actions->addWidget(kinds);
    bCreate = button("bCreate", "Создать ключ");
    addCurrent = button("addCurrent", ">> Выбрать ключ");
    bDelete = button("bDelete", "Удалить ключ");
    auto* help = button("BitBtn1", "Справка");
    for (QPushButton* action : {bCreate, addCurrent, bDelete, help})
        actions->addWidget(action);
    actions->addStretch();
    row->addLayout(actions);

    roles_ = new QTableView;
    roles_->setObjectName("rolesGrid");
    // "Наменование" is the system's caption, misspelling and all.
    rolesModel_ = enrol::rowsModel<SignatureRole>(
        module.mdSO, {{"Наменование", [](const SignatureRole& role) { return ui::toQString(role.name); }},
                      {"Тип", [](const SignatureRole& role) { return ui::toQString(roleTypeText(role.type)); }}});
    enrol::showRows(*roles_, *rolesModel_);
    roles_->horizontalHeader()->setStretchLastSection(false);
    roles_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    roles_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    fitRolesToFont();
    body().addWidget(group, 1);
    body().addWidget(roles_, 0);
    hideStatusLineWhileEmpty();

    keys_.enableForward = [this](bool enable) { enableForward(enable); };
    keys_.setStatus = [this](const WinText& text) { setStatus(ui::toQString(text)); };
    keys_.changed = [this] { refresh(); };

    connect(lv, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (refreshing_)
            return;
        const auto picked = lv->selectedItems();
        keys_.select(picked.isEmpty() ? -1 : lv->indexOfTopLevelItem(picked.front()));
    });
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this](int role) { keys_.setRole(role); });
    connect(bCreate, &QPushButton::clicked, this, [this] { keys_.createKey(); });
    connect(addCurrent, &QPushButton::clicked, this, [this] { keys_.chooseKey(); });
    connect(bDelete, &QPushButton::clicked, this, [this] { keys_.removeKey(); });
    connect(help, &QPushButton::clicked, this, [this] {
        TfHelp window(this);
        window.exec();
    });
}

TfrStep7::~TfrStep7() = default;

void TfrStep7::changeEvent(QEvent* event)
{
    TfrParent::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRolesToFont();
}

void TfrStep7::fitRolesToFont()
{
    // The roles take the page's whole width, so that a name of 64 characters is read whole, and room for one row of
    // each kind of signature; the list of keys above gives way first. Rows as high as the font, whichever it is now.
    roles_->verticalHeader()->setDefaultSectionSize(roles_->fontMetrics().height() + 6);  // as the other grids
    const int frame = 2 * roles_->frameWidth();
    roles_->setMinimumHeight(roles_->horizontalHeader()->sizeHint().height() +
                             kRolesShown * roles_->verticalHeader()->defaultSectionSize() + frame);
}

Outcome TfrStep7::onShow()
{
    const bool scheduled = mode() == WizardMode::ScheduledKeyChange;
    bCreate->setVisible(!scheduled);
    bDelete->setText(scheduled ? "Удалить" : "Удалить ключ");
    keys_.show(mode());
    return Outcome::Stay;
}

void TfrStep7::onHide()
{
    keys_.hide();
}

QString TfrStep7::helpPage() const
{
    return helpPageName(PageKind::Keys, mode());
}

void TfrStep7::focusFirst()
{
    (mode() == WizardMode::ScheduledKeyChange ? static_cast<QWidget*>(lv) : bCreate)->setFocus();
}

void TfrStep7::refresh()
{
    refreshing_ = true;
    lv->clear();
    for (const KeyListItem& item : keys_.items()) {
        auto* shown = new QTreeWidgetItem(lv, {ui::toQString(item.name)});
        shown->setIcon(0, imageOf(item.image));
    }
    if (keys_.selected() >= 0)
        lv->setCurrentItem(lv->topLevelItem(keys_.selected()));
    refreshing_ = false;
    RadioGroup1->button(keys_.role())->setChecked(true);
    for (QAbstractButton* choice : RadioGroup1->buttons())
        choice->setEnabled(keys_.roleChoiceEnabled());
    addCurrent->setEnabled(keys_.mayChoose());
}

}  // namespace enrolwizard
