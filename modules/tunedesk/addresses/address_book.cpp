/*
 * Shows the address book as a modal list whose rows can be added, edited and deleted by button or
 * hot key. editAddressBook opens the table and lends it to the list dialog, which lends it to the
 * edit dialog, so all of them work on one table and its current record. Each change checks the
 * right to change settings, goes straight to the table and is followed by a refresh of the list,
 * so closing the book has nothing left to save.
 */
#include "modules/tunedesk/addresses/address_book.h"

#include "account/auxiliary_bases.h"
#include "account/guid.h"
#include "contracts/document_lists.h"
#include "kernel/data/binding/binding.h"
#include "modules/tunedesk/common/help_topics.h"
#include "modules/tunedesk/common/settings_dialog.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/hot_keys.h"
#include "platform/ui/text.h"
#include "view/messages.h"
#include "view/rights_check.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tunedesk {
namespace {

constexpr int kColumnWidth = 40;
constexpr int kEditWidth = 360;
constexpr QSize kBookSize{800, 400};

enum class Entry { New, Current };

// Edits one address, new or current. The kind of entry decides the title, whether the editors
// start empty, and whether saving inserts a record or updates one.
class TEditAddr : public SettingsDialog {
public:
    TEditAddr(core::DTable& table, Entry entry, bool maySave)
        : SettingsDialog(entry == Entry::New ? "Новый адрес"_dos : "Редактирование адреса"_dos, maySave), table_(table),
          entry_(entry), login_(editorOf("LOGIN")), name_(editorOf("NAME"))
    {
        ui::setHelpTopic(*this, help::kAddress);
        auto* form = new QFormLayout;
        form->addRow("Адрес", login_);
        form->addRow("Название", name_);
        body().addLayout(form);
    }

private:
    QLineEdit* editorOf(std::string_view fieldName)
    {
        const core::DField& field = table_.field(fieldName);
        // The table may be standing on some other address when a new one is added, so its text is
        // not taken over.
        auto* editor = new QLineEdit(entry_ == Entry::New ? QString() : ui::toQString(field.asString()));
        // The editor accepts no more characters than the field of the table has room for.
        editor->setMaxLength(field.getSize());
        editor->setMinimumWidth(kEditWidth);
        return editor;
    }

    bool save() override
    {
        // The values go into the fields first, as insertRecord and updateRecord take no values of
        // their own.
        table_.field("LOGIN") = ui::toDos(login_->text());
        table_.field("NAME") = ui::toDos(name_->text());
        const bool written = entry_ == Entry::New ? table_.insertRecord() : table_.updateRecord(false);
        if (!written)
            wxf::baseMsg(table_.status());
        return written;
    }

    // editorOf reads table_ and entry_ while login_ and name_ are being initialised, and members
    // are initialised in the order of declaration, so these two have to stay above the editors.
    core::DTable& table_;
    Entry entry_;
    QLineEdit* login_;
    QLineEdit* name_;
};

// Shows the refusal itself, so a caller only has to return.
bool mayChange()
{
    return wxf::checkRights(wxf::Right::Settings, wxf::Refusal::Show);
}

class TsetAddrBook : public QDialog {
public:
    TsetAddrBook(std::string_view title, contracts::StdControlTable& controls, core::DTable& table)
        : QDialog(ui::dialogParent()), table_(table)
    {
        setWindowTitle(ui::toQString(title));
        ui::setHelpTopic(*this, help::kAddressBook);
        // Each action is shared by its button and its hot keys; editing is also the action of the
        // table box.
        const auto add = [this] { addAddress(); };
        const auto edit = [this] { editAddress(); };
        const auto remove = [this] { deleteAddress(); };

        auto* panel = new QWidget(this);
        box_ = &controls.createTableBox(*panel, table, {.onAction = edit});
        box_->insertFieldCol(table.field("LOGIN"), kColumnWidth, "Адрес"_dos);
        box_->insertFieldCol(table.field("NAME"), kColumnWidth, "Название"_dos);
        box_->newTable();

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(panel, 1);
        layout->addLayout(
            row({makeButton("Добавить (F2)", add), makeButton("Редактировать (F4)", edit),
                 makeButton("Удалить (F8)", remove), nullptr, makeButton("Выход", [this] { reject(); })}));
        ui::addHotKey(*this, ui::key::f(2), add);
        ui::addHotKey(*this, ui::key::kInsert, add);
        ui::addHotKey(*this, ui::key::f(4), edit);
        ui::addHotKey(*this, ui::key::f(8), remove);
        ui::addHotKey(*this, ui::key::kDelete, remove);
        resize(kBookSize);
        box_->widget().setFocus();
    }

private:
    void addAddress()
    {
        if (!mayChange())
            return;
        // Saving is allowed outright: the right has just been checked, and a new address has no
        // record that another user could hold.
        TEditAddr(table_, Entry::New, true).exec();
        box_->curTable(contracts::Anchor::Bottom);
    }

    void editAddress()
    {
        // The empty list is tested first, so that neither a refusal nor a dialog appears when
        // there is no address to edit.
        if (box_->getRange() == 0 || !mayChange())
            return;
        // Does not wait for another user's lock. If the record is taken, the address is still
        // shown, but the dialog is opened with saving off.
        const bool locked = table_.lockRecord(core::LockMode::SingleNoWait);
        if (!locked)
            wxf::wxfErrorMessage("Запись редактирует другой пользователь"_dos);

        // Another workstation may have changed or deleted the address since the page was read.
        if (table_.goToPos(table_.getPos()))
            TEditAddr(table_, Entry::Current, locked).exec();
        // Only a lock taken here is released, also when the record could not be read again and no
        // dialog was opened.
        if (locked)
            table_.unlockRecord();
        box_->curTable(contracts::Anchor::Focused);
    }

    void deleteAddress()
    {
        // The question comes last, so it is asked only when there is a row and the user may delete
        // it.
        if (box_->getRange() == 0 || !mayChange() || !wxf::wxfAnswerMessage("Удалить адрес?"_dos))
            return;
        if (!table_.deleteRecord()) {
            // A record held by another user gets a message of its own, other failures the general
            // one for their status.
            if (table_.status() == core::TableStatus::RecordLocked)
                wxf::errMsg(wxf::ErrorText::RecordBusy);
            else
                wxf::baseMsg(table_.status());
        }
        // The list is read again even after a failure, since the rows may have been changed
        // elsewhere.
        box_->curTable(contracts::Anchor::Focused);
    }

    core::DTable& table_;
    contracts::TableBox* box_;
};

}  // namespace

void editAddressBook(std::string_view title)
{
    // Without the documents library the book does not open and no message is shown, whereas a
    // table that fails to open is reported.
    auto* getEntry = core::getFunction(account::kDocumentsLibrary, contracts::kGetEntry);
    if (!getEntry)
        return;
    const auto table = account::createPostBase();
    if (!table || !table->isOpened())
        return wxf::wxfErrorMessage("Ошибка чтения адресной книги"_dos);
    // The dialog is a temporary that ends with this statement, before the table that it refers to
    // is released.
    TsetAddrBook(title, getEntry()->controls(), *table).exec();
}

}  // namespace tunedesk
