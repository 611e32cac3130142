#include "crypto/providers/shared/dialogs/signature_tree.h"

#include "contracts/crypto_module.h"
#include "crypto/providers/shared/roles.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"

#include <QTreeWidget>

namespace providers {
namespace {

constexpr int kListColumns = 28;

QIcon roleIcon(const core::SimpleRecord& record)
{
    return ui::icon(kRolePictures[pictureOf(contracts::SignerRole{record.asInt(contracts::kSignatureRole)})]);
}

}  // namespace

SignatureTree::SignatureTree(QTreeWidget& tree, core::SimpleSection& records, const QString& title)
    : tree_(tree), records_(records)
{
    tree_.setHeaderLabel(title);
    tree_.setRootIsDecorated(false);
    tree_.setMinimumWidth(tree_.fontMetrics().averageCharWidth() * kListColumns);
    for (const core::SimpleRecord& record : records_) {
        if (!record.empty())
            addEntry(record);
    }
}

void SignatureTree::addEntry(const core::SimpleRecord& record)
{
    auto* item = new QTreeWidgetItem(&tree_, {ui::toQString(record.asString(contracts::kSignatureName))});
    item->setIcon(0, roleIcon(record));
}

int SignatureTree::focusedIndex() const
{
    // Entries stand for the named records only: a section kept with one empty record lists nothing.
    const int row = tree_.indexOfTopLevelItem(tree_.currentItem());
    int shown = 0;
    for (int index = 0; row >= 0 && index < records_.getCount(); ++index) {
        if (!records_.at(index)->empty() && shown++ == row)
            return index;
    }
    return -1;
}

core::SimpleRecord* SignatureTree::focused()
{
    return records_.at(focusedIndex());
}

bool SignatureTree::lists(const QString& name) const
{
    return !tree_.findItems(name, Qt::MatchExactly).isEmpty();
}

void SignatureTree::append(core::SimpleRecord record)
{
    if (records_.getCount() == 1 && records_.begin()->empty())
        records_.clear();
    addEntry(record);
    records_.add(std::move(record));
    tree_.setCurrentItem(tree_.topLevelItem(tree_.topLevelItemCount() - 1));
}

void SignatureTree::removeFocused()
{
    const int index = focusedIndex();
    if (index < 0 || !records_.goTo(index))
        return;
    records_.del();
    delete tree_.takeTopLevelItem(tree_.indexOfTopLevelItem(tree_.currentItem()));
}

void SignatureTree::refreshFocused()
{
    if (const core::SimpleRecord* record = focused())
        tree_.currentItem()->setIcon(0, roleIcon(*record));
}

}  // namespace providers
