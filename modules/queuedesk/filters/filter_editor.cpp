#include "modules/queuedesk/filters/filter_editor.h"

#include "modules/queuedesk/named_list.h"
#include "modules/queuedesk/texts.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace queuedesk {
namespace {

constexpr QSize kInitialSize{520, 420};
constexpr int kStatusColumns = 4;

class TfltF final : public QDialog {
public:
    TfltF(std::vector<DocumentKind> types, std::vector<StatusName> statuses)
        : QDialog(ui::dialogParent()), types_(std::move(types)), statuses_(std::move(statuses))
    {
        setObjectName("fltF");
        setWindowTitle("Редактирование фильтра");
        name_->setMaxLength(kLongestListName);

        auto* nameRow = new QFormLayout;
        nameRow->addRow("Наименование", name_);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(nameRow);
        if (!statuses_.empty())
            layout->addWidget(makeStatusGroup());
        layout->addWidget(makeTypeList());
        layout->addWidget(ui::makeButtons(*this, "Сохранить"));

        resize(kInitialSize);
        ui::rememberPlacement(*this, "queuedesk.fltF");
    }

    void accept() override
    {
        const std::vector<int> types = chosenTypes();
        if (types.empty())
            return refuse(localised("FF_NEED_ONE_DOC", "Необходимо выбрать хотя бы один тип документа"_win));

        const int status = status_->checkedId();
        auto filter = QueueFilter::of(types, status < 0 ? std::nullopt : std::optional(statuses_[status].code));
        if (!filter)
            return refuse("Выбрано слишком много типов документов"_win);
        saved_ = NamedFilter{ui::toDos(name_->text()), std::move(*filter)};
        QDialog::accept();
    }

    [[nodiscard]] const std::optional<NamedFilter>& saved() const { return saved_; }

private:
    QWidget* makeStatusGroup()
    {
        auto* group = new QGroupBox("Статус документа", this);
        auto* grid = new QGridLayout(group);
        for (int index = 0; index < std::ssize(statuses_); ++index) {
            auto* button = new QRadioButton(ui::toQString(statuses_[index].name));
            status_->addButton(button, index);
            grid->addWidget(button, index / kStatusColumns, index % kStatusColumns);
        }
        return group;
    }

    QWidget* makeTypeList()
    {
        list_ = new QTreeWidget(this);
        list_->setHeaderLabels({"Номер", "Тип документа"});
        list_->setRootIsDecorated(false);
        list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (const auto& [type, name] : types_)
            list_->addTopLevelItem(new QTreeWidgetItem({QString::number(type), ui::toQString(name)}));
        return list_;
    }

    [[nodiscard]] std::vector<int> chosenTypes() const
    {
        std::vector<int> chosen;
        for (int index = 0; index < std::ssize(types_); ++index) {
            if (list_->topLevelItem(index)->isSelected())
                chosen.push_back(types_[index].type);
        }
        return chosen;
    }

    void refuse(const WinText& reason)
    {
        wxf::wxfWinShowMessage(reason);
        list_->setFocus();
    }

    std::vector<DocumentKind> types_;
    std::vector<StatusName> statuses_;
    std::optional<NamedFilter> saved_;
    QLineEdit* name_ = new QLineEdit(this);
    QButtonGroup* status_ = new QButtonGroup(this);
    QTreeWidget* list_ = nullptr;
};

}  // namespace

std::optional<NamedFilter> askNewFilter(std::vector<DocumentKind> types, std::vector<StatusName> statuses)
{
    TfltF editor(std::move(types), std::move(statuses));
    editor.exec();
    return editor.saved();
}

}  // namespace queuedesk
