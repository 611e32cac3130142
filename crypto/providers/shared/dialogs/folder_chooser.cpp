#include "crypto/providers/shared/dialogs/folder_chooser.h"

#include "crypto/providers/shared/dialogs/choice_buttons.h"
#include "platform/ui/dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace providers {
namespace {

constexpr int kPathColumns = 48;
constexpr int kTreeRows = 16;

}  // namespace

std::optional<QString> chooseFolder(const QString& caption, const QString& start)
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle(caption);

    QFileSystemModel model;
    model.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model.setRootPath("/");
    auto* tree = new QTreeView;
    tree->setModel(&model);
    for (int column = 1; column < model.columnCount(); ++column)
        tree->hideColumn(column);
    tree->header()->hide();
    tree->setCurrentIndex(model.index(start));
    tree->setMinimumHeight(tree->fontMetrics().lineSpacing() * kTreeRows);

    auto* path = new QLineEdit(start);
    path->setMinimumWidth(path->fontMetrics().averageCharWidth() * kPathColumns);
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, path,
                     [path, &model](const QModelIndex& current) { path->setText(model.filePath(current)); });

    QDialogButtonBox* buttons = providers::choiceButtons(dialog);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(path);
    layout->addWidget(tree);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || path->text().isEmpty())
        return std::nullopt;
    return path->text();
}

}  // namespace providers
