/*
 * Shows the files that fit a mask, with their versions, in a table, and offers the same rows as
 * plain text. The button and the Enter key in the mask field trigger one reload action, which
 * stores the mask, fills rows_ through listFiles and rebuilds the model from it. The text view is
 * made from rows_ too, so it shows the last reload and not a mask edited since. The constructor
 * leaves the table empty until a reload.
 */
#include "tools/buildlist/version_window.h"

#include "platform/ui/application.h"
#include "platform/ui/icons.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace buildlist {
namespace {

const QString kSettings = "buildlist";
const QString kMaskKey = "Mask";

// The widest text of each column, so that the usual rows fit without a scroll bar.
constexpr std::pair<const char*, const char*> kColumns[] = {
    {"Имя файла", "practicebank.so.0000"},
    {"Версия", "10.10.10.10"},
    {"Размер", "100000000"},
    {"Дата", "30.12.2026"},
    {"Время", "23:59:59"},
};

// Index into kColumns, which has to follow any change of the column order.
constexpr int kSizeColumn = 2;

QString shown(const std::string& text)
{
    return ui::fromCp866(text);
}

// The button has no parent yet; the layout it is added to gives it one.
QPushButton* makeButton(const QString& caption, std::string_view icon, QAction& action)
{
    auto* button = new QPushButton(ui::icon(icon), caption);
    QObject::connect(button, &QPushButton::clicked, &action, &QAction::trigger);
    return button;
}

}  // namespace

TfMain::TfMain(std::string folder)
    : folder_(std::move(folder)), edMask(new QLineEdit), md(new QStandardItemModel(this)), grid_(new QTableView)
{
    setWindowTitle("Версии файлов");
    edMask->setText(ui::storedValue(kSettings, kMaskKey, shown(std::string(kDefaultMask))).toString());

    auto* actionReload = new QAction("Обновить", this);
    auto* actionExit = new QAction("Выход", this);
    connect(actionReload, &QAction::triggered, this, &TfMain::actionReloadExecute);
    connect(actionExit, &QAction::triggered, this, &QWidget::close);
    connect(edMask, &QLineEdit::returnPressed, actionReload, &QAction::trigger);

    auto* SpeedButton1 = new QToolButton;
    SpeedButton1->setText("I");
    SpeedButton1->setToolTip("Текстовый вид");
    connect(SpeedButton1, &QToolButton::clicked, this, &TfMain::SpeedButton1Click);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Маска поиска"));
    top->addWidget(edMask, 1);
    top->addWidget(SpeedButton1);
    top->addWidget(makeButton("Обновить", "refresh", *actionReload));
    top->addWidget(makeButton("Выход", "exit", *actionExit));

    // Setting a header beyond the last column adds that column, so columnCount() names the next
    // free one each time.
    for (const auto& [caption, widest] : kColumns)
        md->setHorizontalHeaderItem(md->columnCount(), new QStandardItem(caption));
    grid_->setModel(md);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    // Multiplies before dividing to keep the half: a height of 17 gives 25.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() * 3 / 2);
    grid_->horizontalHeader()->setStretchLastSection(true);
    const QFontMetrics metrics = grid_->fontMetrics();
    int width = 0;
    for (int column = 0; column < md->columnCount(); ++column) {
        // Four more digits leave room for the cell margins and for texts slightly wider than the
        // sample.
        const int columnWidth = metrics.horizontalAdvance(QString(kColumns[column].second) + "0000");
        grid_->setColumnWidth(column, columnWidth);
        width += columnWidth;
    }
    // Counts the vertical scroll bar and both frame edges, as they take their width from the
    // columns.
    grid_->setMinimumWidth(width + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth());

    auto* versions = new QGroupBox(" Версии ");
    (new QVBoxLayout(versions))->addWidget(grid_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(versions, 1);
    resize(sizeHint().width(), sizeHint().height() * 2);
    // Needs the final size, so it follows resize. With a screen centre of (959, 539) and a 600 by
    // 400 window, whose own centre is (299, 199), the corner goes to (660, 340).
    move(screen()->availableGeometry().center() - rect().center());
}

// Keeps a mask that was edited without a reload afterwards.
TfMain::~TfMain()
{
    ui::storeValue(kSettings, kMaskKey, edMask->text());
}

void TfMain::actionReloadExecute()
{
    ui::storeValue(kSettings, kMaskKey, edMask->text());
    // Removing the rows keeps the column headers, which clear() would drop as well.
    md->removeRows(0, md->rowCount());
    rows_ = listFiles(ui::toCp866(edMask->text()), folder_);
    for (const FileRow& row : rows_) {
        QList<QStandardItem*> items;
        // The order has to match kColumns. The model takes ownership of the items in appendRow.
        for (const std::string* text : {&row.name, &row.version, &row.size, &row.date, &row.time})
            items.append(new QStandardItem(shown(*text)));
        items[kSizeColumn]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        md->appendRow(items);
    }
    if (!rows_.empty())
        grid_->selectRow(0);
}

void TfMain::SpeedButton1Click()
{
    // The text is set before exec, which returns only when the dialog is closed; the dialog can
    // therefore live on the stack.
    TfMemo memo(this);
    memo.setText(shown(textOf(rows_)));
    if (!rows_.empty())
        grid_->selectRow(0);
    memo.exec();
}

// The parent must not be null, because the dialog takes its size.
TfMemo::TfMemo(QWidget* parent) : QDialog(parent), memo_(new QPlainTextEdit)
{
    setWindowTitle("Текстовый вид");
    memo_->setReadOnly(true);
    // Keeps each file on one line, however long its name.
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setFont(ui::monospacedFont());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(memo_);
    resize(parent->size());
}

void TfMemo::setText(const QString& text)
{
    memo_->setPlainText(text);
}

}  // namespace buildlist
