#include "crypto/providers/shared/dialogs/tests/support/opened_folder.h"

#include "tests/support/qt/windows.h"

#include <QFileSystemModel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace test {

QString openedFolder(QWidget& chooser)
{
    auto* tree = chooser.findChild<QTreeView*>();
    const auto* model = qobject_cast<const QFileSystemModel*>(tree->model());
    const QModelIndex current = tree->currentIndex();
    for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
        EXPECT_TRUE(tree->isExpanded(parent)) << model->filePath(parent);
    EXPECT_TRUE(tree->selectionModel()->isSelected(current));
    EXPECT_TRUE(waitUntil([&] { return tree->viewport()->rect().contains(tree->visualRect(current)); }))
        << "out of view: " << model->filePath(current);
    return model->filePath(current);
}

}  // namespace test
