#include "crypto/providers/shared/dialogs/folder_chooser.h"

#include "crypto/providers/shared/dialogs/choice_buttons.h"
#include "platform/certs/carrier.h"
#include "platform/ui/dialog.h"
#include "platform/ui/paths.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace providers {
namespace {

constexpr int kPathColumns = 48;
constexpr int kTreeRows = 16;

/// The real folder that a stored path names, made absolute.
QString realFolder(std::string_view stored)
{
    const auto mapped = platform::certs::mappedPath(stored);
    const QString real = ui::realPath(mapped ? std::string_view(*mapped) : stored);
    return QDir::cleanPath(QDir::current().absoluteFilePath(real));
}

/// The folder itself, or the nearest of its parents that exists.
QString existingFolder(QString folder)
{
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
        folder = QFileInfo(folder).path();
    return folder;
}

/// Chooses the folder and shows it, its parents expanded.
void openAt(QTreeView& tree, const QModelIndex& folder)
{
    for (QModelIndex parent = folder.parent(); parent.isValid(); parent = parent.parent())
        tree.expand(parent);
    tree.setCurrentIndex(folder);
    tree.scrollTo(folder, QAbstractItemView::PositionAtCenter);
}

}  // namespace

std::optional<QString> chooseFolder(const QString& caption, std::string_view start)
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle(caption);

    const QString given = realFolder(start);
    QFileSystemModel model;
    model.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model.setRootPath("/");
    auto* tree = new QTreeView;
    tree->setModel(&model);
    for (int column = 1; column < model.columnCount(); ++column)
        tree->hideColumn(column);
    tree->header()->hide();
    tree->setMinimumHeight(tree->fontMetrics().lineSpacing() * kTreeRows);

    const QPersistentModelIndex opening = model.index(existingFolder(given));
    openAt(*tree, opening);
    // The folders around it are read after the dialog shows, and push it out of view as they arrive; until the user
    // moves, it is brought back.
    const auto keepInView = [tree, &opening] {
        if (tree->currentIndex() == opening)
            tree->scrollTo(opening, QAbstractItemView::PositionAtCenter);
    };
    QObject::connect(&model, &QFileSystemModel::directoryLoaded, tree, keepInView);
    QTimer::singleShot(0, tree, keepInView);

    auto* path = new QLineEdit(given);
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
