#include "shell/login/rights_editor.h"

#include "contracts/table_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"
#include "shell/controls/check_group.h"
#include "shell/dialogs/buttons.h"
#include "shell/login/rights_commands.h"
#include "shell/login/user_rights.h"
#include "shell/process_state.h"
#include "view/rights_check.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

namespace shell {
namespace {

using account::Right;

constexpr int kHelpTopic = 29;

/// Check boxes for a run of bits of the rights mask.
class RightsGroup : public controls::TCheckGroup {
public:
    RightsGroup(Right lowest, const QStringList& items) : lowest_(static_cast<std::uint32_t>(lowest))
    {
        setItems(items);
        QSizePolicy policy = sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
    }

    void setRights(Right mask)
    {
        setItemValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(mask) / lowest_ % (1u << buttons().size())));
    }

    [[nodiscard]] Right rights() const { return Right{static_cast<std::uint32_t>(itemValue()) * lowest_}; }

private:
    std::uint32_t lowest_;
};

class TSetRights : public QDialog {
public:
    explicit TSetRights(ZBR_Rights& rights) : QDialog(ui::dialogParent()), rights_(rights)
    {
        auto* list = new QWidget;
        list->setMinimumWidth(220);
        auto* top = new QHBoxLayout;
        top->addWidget(list, 1);
        top->addLayout(checkBoxes());
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top, 1);
        layout->addLayout(buttons());

        core::DTable& table = *rights.getBase();
        grid_ = &processState().controls->createTableBox(*list, table, {.onSelection = [this] { showRights(); }});
        grid_->insertFieldCol(table.field("NAME"), 100, "Пользователь"_dos);
        grid_->newTable();
        grid_->widget().setFocus();
        showRights();
        ui::rememberPlacement(*this, "SetRights");
    }

private:
    QLayout* checkBoxes()
    {
        connect(administrator_, &QCheckBox::clicked, this, &TSetRights::hideNeedless);
        connect(daily_, &RightsGroup::itemClicked, this, &TSetRights::hideNeedless);
        deletion_->setTitle("Удаление из очередей");

        auto* grid = new QGridLayout;
        grid->addWidget(administrator_, 0, 0, 1, 2);
        grid->addWidget(daily_, 1, 0, 2, 1);
        grid->addWidget(further_, 1, 1);
        grid->addWidget(deletion_, 2, 1);
        grid->setRowStretch(1, 5);
        grid->setRowStretch(2, 2);
        return grid;
    }

    QLayout* buttons()
    {
        auto* row = new QHBoxLayout;
        addButton(*row, "Добавить", [this] { refreshAfter(addPerson); });
        addButton(*row, "Сменить пароль", [this] {
            if (hasRows())
                refreshAfter(changePassword);
        })->setDefault(true);
        addButton(*row, "Сохранить права", [this] {
            if (hasRows())
                refreshAfter([this](ZBR_Rights& rights) { saveRights(rights, ticked()); });
        });
        addButton(*row, "Удалить", [this] {
            if (hasRows())
                refreshAfter(deletePerson);
        });
        row->addStretch();
        addButton(*row, "Выход", [this] { reject(); });
        return row;
    }

    [[nodiscard]] bool hasRows() const { return grid_->getRange() > 0; }

    /// Even a command that fails may move the table, and the next one must act on the row that is highlighted.
    void refreshAfter(const std::function<void(ZBR_Rights&)>& command)
    {
        command(rights_);
        grid_->curTable(contracts::Anchor::Bottom);
        showRights();
    }

    void showRights()
    {
        // The grid reports its row again whenever it is laid out, which must not undo ticks that are not saved yet.
        const Grant grant = rights_.getRight().value_or(Grant());
        if (std::exchange(shown_, grant) == grant)
            return;
        administrator_->setChecked(sharesRight(grant.rights, Right::Administrator));
        for (RightsGroup* group : {daily_, further_, deletion_})
            group->setRights(grant.rights);
        hideNeedless();
    }

    void hideNeedless()
    {
        daily_->setVisible(!administrator_->isChecked());
        further_->setVisible(!administrator_->isChecked());
        deletion_->setVisible(sharesRight(daily_->rights(), Right::Delete));
    }

    [[nodiscard]] Right ticked() const
    {
        const Right all = administrator_->isChecked() ? Right::Administrator : Right::None;
        return all | daily_->rights() | further_->rights() | deletion_->rights();
    }

    ZBR_Rights& rights_;
    std::optional<Grant> shown_;
    contracts::TableBox* grid_ = nullptr;
    QCheckBox* administrator_ = new QCheckBox("Администратор");
    RightsGroup* daily_ = new RightsGroup(Right::Create, {"Создание", "Редактирование", "Удаление", "Просмотр",
                                                          "Подпись", "Раскодирование", "Сеанс связи", "Обработка"});
    RightsGroup* further_ = new RightsGroup(Right::Print, {"Печать", "Установки", "Копирование", "Импорт", "Экспорт"});
    RightsGroup* deletion_ = new RightsGroup(Right::DeletePrepared, {"Подготовка и Импорт", "Остальные"});
};

class OwnPasswordWindow : public QDialog {
public:
    explicit OwnPasswordWindow(ZBR_Rights& rights) : QDialog(ui::dialogParent())
    {
        setMinimumWidth(260);
        auto* column = new QVBoxLayout(this);
        addButton(*column, "Сменить пароль", [&rights] { changePassword(rights); })->setDefault(true);
        addButton(*column, "Выход", [this] { reject(); });
    }
};

}  // namespace

void editRights(std::string_view caption)
{
    ZBR_Rights rights = userRightsBase();
    if (!succeeded(rights.open()))
        return;

    std::unique_ptr<QDialog> window;
    if (wxf::checkRights(Right::Administrator, wxf::Refusal::Silent))
        window = std::make_unique<TSetRights>(rights);
    else
        window = std::make_unique<OwnPasswordWindow>(rights);
    window->setWindowTitle(ui::toQString(caption));
    ui::setHelpTopic(*window, kHelpTopic);
    window->exec();
}

}  // namespace shell
