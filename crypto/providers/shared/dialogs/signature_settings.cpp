/*
 * Keeps a working copy of a key section and a list of its signatures in step: the entries of the
 * list are the copy's non-empty records, in the same order. Selecting an entry runs focus(), which
 * ticks the role and lets the derived dialog show the rest through showSignature(). Edits go to
 * the copy and call changed(), which may enable saving; remember() writes the copy back. The
 * constructor leaves the list empty, so a derived dialog has to create its controls and then call
 * start().
 */
#include "crypto/providers/shared/dialogs/signature_settings.h"

#include "crypto/providers/shared/roles.h"
#include "crypto/providers/shared/task_settings.h"
#include "kernel/data/text/text.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace providers {
namespace {

using contracts::SignerRole;

constexpr int kListColumns = 28;
constexpr int kListRows = 8;

SignerRole roleOf(const core::SimpleRecord& record)
{
    return SignerRole{static_cast<int>(record.asInt(contracts::kSignatureRole))};
}

}  // namespace

SignatureSettings::SignatureSettings(QWidget* parent, const WinText& caption, bool canSave,
                                     const SignatureSettingsForm& form)
    : QDialog(parent), form_(form), canSave_(canSave), lv_(new QTreeWidget)
{
    setObjectName(form_.objectName);
    setWindowTitle(ui::toQString(caption));
    // Edits touch only this copy, so cancelling has nothing to undo.
    copySection(getSection(form_.section), &signatures_, {});

    lv_->setObjectName("lv");
    lv_->setHeaderLabel(form_.listTitle);
    lv_->setRootIsDecorated(false);
    lv_->setMinimumWidth(lv_->fontMetrics().averageCharWidth() * kListColumns);
    lv_->setMinimumHeight(lv_->fontMetrics().height() * kListRows);
    if (form_.choosesRole)
        makeRoleChoice();

    const ui::ConfirmButtons buttons = ui::confirmButtons(*this, form_.saveCaption, [this] { remember(); });
    confirmation_ = buttons.box;
    save_ = buttons.confirm;
    save_->setObjectName("bSave");
    // With savesOnlyChanges the button starts disabled even for a user who may save, until
    // changed() enables it.
    save_->setEnabled(canSave_ && !form_.savesOnlyChanges);
    buttons.cancel->setObjectName("bClose");
    // Otherwise Enter could press this button when it has the focus, and drop the edits.
    buttons.cancel->setAutoDefault(false);
}

void SignatureSettings::makeRoleChoice()
{
    roles_ = new QGroupBox("Тип");
    auto* choices =
        new QBoxLayout(form_.roleDirection == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, roles_);
    for (int index = 0; const char* text : {"1-я подпись", "2-я подпись", "Подпись оператора"}) {
        auto* button = new QRadioButton(text);
        // The ids 0 to 2 are used as indexes into kChoosableRoles, so captions and roles must keep
        // the same order.
        rgType_.addButton(button, index++);
        choices->addWidget(button);
    }
    choices->addStretch();
    rgType_.button(0)->setChecked(true);
    // idClicked reports clicks, not setChecked(), so focus() can tick a button without a role
    // being written back into the record.
    connect(&rgType_, &QButtonGroup::idClicked, this, [this](int choice) { chooseRole(choice); });
}

void SignatureSettings::start()
{
    // Entries stand for the named records only: a section kept with one empty record lists nothing.
    for (const core::SimpleRecord& record : signatures_) {
        if (!record.empty())
            addEntry(record);
    }
    // Connected after the filling, so the entries are complete before focus() can run. Making the
    // first entry current below then reaches focus() through this signal.
    connect(lv_, &QTreeWidget::currentItemChanged, this, [this] { focus(); });
    if (form_.focusesFirst && lv_->topLevelItemCount() > 0) {
        lv_->setCurrentItem(lv_->topLevelItem(0));
        return;
    }
    // Set to none, or the list would make its first entry current when it takes the focus.
    lv_->setCurrentItem(nullptr);
    // Called directly, because setting none where none was current sends no signal.
    focus();
}

void SignatureSettings::start(QVBoxLayout& layout, std::initializer_list<QPushButton*> signatureButtons)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* button : signatureButtons) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    row->addStretch();
    layout.addLayout(row);
    layout.addWidget(confirmation_);
    start();
}

void SignatureSettings::addEntry(const core::SimpleRecord& record)
{
    // The list as parent appends the entry at the end, which keeps the entries in the order of the
    // records.
    auto* item = new QTreeWidgetItem(lv_, {ui::toQString(record.asString(contracts::kSignatureName))});
    item->setIcon(0, pictureOf(record));
}

QIcon SignatureSettings::pictureOf(const core::SimpleRecord& record) const
{
    return ui::icon(kRolePictures[providers::pictureOf(roleOf(record))]);
}

// Finds the record for the current row by counting non-empty records. With the records empty, A,
// B, row 1 is B: A is counted as 0, B as 1, and index 2 is returned. Without a current entry the
// row is -1 and so is the result.
int SignatureSettings::focusedIndex() const
{
    const int row = lv_->indexOfTopLevelItem(lv_->currentItem());
    int shown = 0;
    for (int index = 0; row >= 0 && index < signatures_.getCount(); ++index) {
        if (!signatures_.at(index)->empty() && shown++ == row)
            return index;
    }
    return -1;
}

// Callers test the result for null, which stands for no focused signature.
core::SimpleRecord* SignatureSettings::focused()
{
    return signatures_.at(focusedIndex());
}

// Needs a form with choosesRole: without buttons the group answers -1, which is no index into the
// roles.
SignerRole SignatureSettings::chosenRole() const
{
    return kChoosableRoles[rgType_.checkedId()];
}

bool SignatureSettings::refusesName(const WinText& name) const
{
    if (!core::notEmpty(name.bytes()))
        return true;
    // The name is converted once to the form the records are stored in, and then compared exactly.
    const std::string stored = WIN2DOS(name);
    for (const core::SimpleRecord& record : signatures_) {
        if (!record.empty() && record.asString(contracts::kSignatureName) == stored)
            return true;
    }
    return false;
}

void SignatureSettings::focus()
{
    core::SimpleRecord* const record = focused();
    // A role the choice does not know is shown as the first, which the runs take it for.
    if (roles_ && record && roleOf(*record) != SignerRole::None)
        rgType_.button(std::max(choiceOf(roleOf(*record)), 0))->setChecked(true);
    showSignature(record);
}

void SignatureSettings::chooseRole(int choice)
{
    core::SimpleRecord* const record = focused();
    // A signature without a role has no certificate to sign with yet: a role is given it by installing one.
    if (!record || roleOf(*record) == SignerRole::None)
        return;
    const SignerRole role = kChoosableRoles[choice];
    // Clicking the role the signature already has is no change and must not enable saving.
    if (roleOf(*record) == role)
        return;
    record->add(contracts::kSignatureRole, static_cast<std::int64_t>(role));
    refreshFocused();
    changed();
}

void SignatureSettings::append(core::SimpleRecord record)
{
    // A single empty record only keeps the section in being, so it gives way to the first real
    // signature.
    if (signatures_.getCount() == 1 && signatures_.begin()->empty())
        signatures_.clear();
    // The entry is made first because the next line moves the record away.
    addEntry(record);
    signatures_.add(std::move(record));
    changed();
    // Comes last: making the entry current runs focus(), which must already find the new record in
    // the copy.
    lv_->setCurrentItem(lv_->topLevelItem(lv_->topLevelItemCount() - 1));
}

void SignatureSettings::removeFocused()
{
    const int index = focusedIndex();
    if (index < 0 || !signatures_.goTo(index))
        return;
    {
        // The list's entries are the copy's records, and must not be read while they differ.
        const QSignalBlocker quiet(lv_);
        signatures_.del();
        // Taking the current entry out may make a neighbour current, so the line after it clears
        // the selection explicitly.
        delete lv_->takeTopLevelItem(lv_->indexOfTopLevelItem(lv_->currentItem()));
        lv_->setCurrentItem(nullptr);
    }
    changed();
    // The list's signal was blocked during the removal, so the derived dialog is told here that
    // nothing is focused.
    showSignature(nullptr);
}

void SignatureSettings::refreshFocused()
{
    // A focused record implies a current entry, so currentItem() is not null inside.
    if (const core::SimpleRecord* record = focused())
        lv_->currentItem()->setIcon(0, pictureOf(*record));
}

void SignatureSettings::changed()
{
    // A change alone does not grant saving: without canSave_ the button stays disabled.
    save_->setEnabled(canSave_);
}

void SignatureSettings::remember()
{
    // The dialog closes only when storing succeeded; otherwise it stays open with the edits still
    // listed.
    if (storeSection(form_.section, signatures_, {.addEmpty = form_.keepsOneRecord}))
        accept();
}

}  // namespace providers
