/*
 * Gets the filter parameters from the library serving the type, lets the user pick one in a modal
 * dialog and turns the choice into a condition. The library both fills and releases the list,
 * while the dialog only refers to it, so the release must follow the dialog's end. The mode
 * decides whether the user picks the operator or gets a fixed one. Texts that go into the
 * condition are converted with `WIN2DOS`.
 */
#include "documents/filters/select_condition.h"

#include "account/document_types.h"
#include "documents/filters/filter_task.h"
#include "kernel/data/binding/binding.h"
#include "platform/ui/arrow_choice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/help.h"
#include "platform/ui/text.h"
#include "shell/controls/input_format.h"
#include "view/document_hooks.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>

namespace docdesk {
namespace {

using controls::InputFormatType;
using core::LogAtom;

constexpr int kHelpTopic = 121;

constexpr char kFlagKind = '-';
constexpr int kLongestValue = 256;

// Keeps a reference to the parameters, which must outlive it. The rows of the parameter list match
// the indexes of that vector.
class TSelectCond final : public QDialog {
public:
    /// A mode of 0 or more is the operator that every condition gets.
    TSelectCond(const wxf::FilterParams& parameters, int mode)
        : QDialog(ui::dialogParent()), parameters_(parameters), mode_(mode)
    {
        setWindowTitle("Добавить условие");
        ui::setHelpTopic(*this, kHelpTopic);
        setMinimumWidth(420);
        for (const wxf::FilterParam& parameter : parameters)
            parameter_->addItem(ui::toQString(parameter.name));
        for (const std::string_view word : operatorWords())
            operator_->addItem(ui::toQString(word));
        // A mode of 2 selects the third operator and locks the list; -1 selects the first and
        // leaves the choice open.
        operator_->setCurrentIndex(std::max(mode, 0));
        operator_->setEnabled(mode < 0);
        for (QComboBox* list : {parameter_, operator_})
            ui::chooseByArrowsOnly(*list);

        const ui::ConfirmButtons buttons = ui::confirmButtons(*this, "Добавить", [this] { acceptIfComplete(); });

        form_->addRow("Параметр", parameter_);
        form_->addRow("Условие", operator_);
        form_->addRow("Значение", value_);
        form_->addRow(buttons.box);
        // Connected only after the lists are filled, as adding the first item already changes the
        // index. The call below then sets up the first parameter, and needs the form rows to
        // exist.
        connect(parameter_, &QComboBox::currentIndexChanged, this, &TSelectCond::showParameter);
        showParameter();
    }

    // Call it only after acceptance: with a negative mode it dereferences the chosen parameter,
    // which is null for an empty list.
    [[nodiscard]] LogAtom condition() const
    {
        const std::string value = WIN2DOS(value_->value());
        // With a fixed operator the condition is a text one with an empty field, whichever
        // parameter was chosen.
        if (mode_ >= 0)
            return {static_cast<core::LogCode>(mode_), LogAtom::kText, 0, "Строка"_dos, "", value};

        const wxf::FilterParam& parameter = *chosen();
        // A flag has neither operator nor value, so the hidden rows are ignored. For the others
        // the list index is the operator's code, which holds because `operatorWords()` is ordered
        // by code.
        const bool isFlag = parameter.type == kFlagKind;
        return {.code = isFlag ? core::LogCode::Flag : static_cast<core::LogCode>(operator_->currentIndex()),
                .kind = parameter.type,
                .name = WIN2DOS(parameter.name),
                .field = parameter.field,
                .value = isFlag ? "" : value};
    }

private:
    [[nodiscard]] const wxf::FilterParam* chosen() const
    {
        return parameters_.empty() ? nullptr : &parameters_[parameter_->currentIndex()];
    }

    void showParameter()
    {
        const char kind = chosen() ? chosen()->type : LogAtom::kText;
        if (kind == LogAtom::kDate) {
            value_->setFieldType(InputFormatType::frmDate);
        } else if (kind == LogAtom::kMoney) {
            value_->setFieldType(InputFormatType::frmMoney);
        } else if (kind == LogAtom::kNumber) {
            value_->setFieldType(InputFormatType::frmInt);
        } else if (kind == LogAtom::kText) {
            value_->setFieldType(InputFormatType::frmString);
            value_->setFieldSize(kLongestValue);
        }
        // An entry made for the previous parameter may not suit the new type, so it is dropped at
        // each change.
        value_->setValue({});
        form_->setRowVisible(operator_, kind != kFlagKind);
        form_->setRowVisible(value_, kind != kFlagKind);
    }

    void acceptIfComplete()
    {
        // A hidden value row means a flag, which needs nothing more. With no parameters the dialog
        // can only be cancelled.
        if (chosen() && (value_->isHidden() || (operator_->currentIndex() >= 0 && value_->validate())))
            accept();
    }

    const wxf::FilterParams& parameters_;
    int mode_;
    QFormLayout* form_ = new QFormLayout(this);
    QComboBox* parameter_ = new QComboBox;
    QComboBox* operator_ = new QComboBox;
    controls::TInputFormat* value_ = new controls::TInputFormat;
};

}  // namespace

std::optional<LogAtom> askCondition(int type, bool received)
{
    const std::string library = wxf::servingLibrary(type, received);
    wxf::FilterParams parameters;
    // Goes in as the direction, 1 for received, and afterwards serves as the dialog's mode.
    int mode = received ? 1 : 0;
    if (auto* getParameters = core::getFunction(library, wxf::kGetFilterParams))
        getParameters(parameters, account::getNameByType(type), mode);

    std::optional<LogAtom> condition;
    // The dialog lives only within this statement, so it is gone before the list is released, on
    // cancel too.
    if (TSelectCond dialog(parameters, mode); dialog.exec() == QDialog::Accepted)
        condition = dialog.condition();

    if (auto* freeParameters = core::getFunction(library, wxf::kDelFilterParams))
        freeParameters(parameters);
    return condition;
}

}  // namespace docdesk
