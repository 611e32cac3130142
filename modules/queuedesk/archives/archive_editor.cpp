/*
 * Runs a modal form for one archive's name and folder and hands what was typed to the caller's
 * `save`. A given archive fills the form and locks its path, so one window serves both renaming
 * and creation. The window stores nothing itself: `accept` converts the texts, calls `save`, and
 * closes only when that returns true.
 */
#include "modules/queuedesk/archives/archive_editor.h"

#include "modules/queuedesk/named_list.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/help.h"
#include "platform/ui/text.h"

#include <QFormLayout>
#include <QLineEdit>

namespace queuedesk {
namespace {

constexpr int kHelpTopic = 130;
constexpr int kFieldWidth = 410;

class TEditMan final : public QDialog {
public:
    TEditMan(const std::optional<ArchiveForm>& existing, std::function<bool(const ArchiveForm&)> save)
        : QDialog(ui::dialogParent()), save_(std::move(save))
    {
        setObjectName("EditMan");
        setWindowTitle(existing ? "Переименовать архив" : "Создать архив");
        ui::setHelpTopic(*this, kHelpTopic);
        name_->setMaxLength(kLongestListName);
        name_->setMinimumWidth(kFieldWidth);
        if (existing) {
            name_->setText(ui::toQString(existing->name));
            name_->selectAll();
            path_->setText(ui::fromCp866(existing->path));
            // A disabled field keeps its text, so `accept` still passes the old path to `save` on
            // a rename.
            path_->setEnabled(false);
        }

        auto* layout = new QFormLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addRow("Навание", name_);
        layout->addRow("Каталог", path_);
        layout->addRow(ui::makeButtons(*this, "Сохранить"));
    }

    void accept() override
    {
        // A name of blanks alone never reaches `save`. An empty path does, so judging it is left
        // to the callback.
        if (name_->text().trimmed().isEmpty())
            name_->setFocus();
        else if (save_({ui::toDos(name_->text()), ui::toCp866(path_->text().trimmed())}))
            QDialog::accept();
        else
            path_->setFocus();
    }

private:
    std::function<bool(const ArchiveForm&)> save_;
    QLineEdit* name_ = new QLineEdit(this);
    QLineEdit* path_ = new QLineEdit(this);
};

}  // namespace

void editArchive(const std::optional<ArchiveForm>& existing, std::function<bool(const ArchiveForm&)> save)
{
    TEditMan(existing, std::move(save)).exec();
}

}  // namespace queuedesk
