/*
 * Shows the three totals of an import log and has the report written, in a single pass that a
 * timer starts. The log is read and parsed, the rows are filled, and the outcome of the writing
 * decides the end. Success deletes the log and accepts the dialog; a failure shows a message and
 * keeps the log, so the run can be repeated.
 */
#include "tools/tracepeek/totals_window.h"

#include "contracts/import_report.h"
#include "platform/os/file_system.h"
#include "platform/ui/text.h"
#include "tools/tracepeek/log_report.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace tracepeek {
namespace {

constexpr char kFormFile[] = "data\\imp_log.sds";

QLineEdit* makeEdit(const QString& widest)
{
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(widest + "00"));
    return edit;
}

}  // namespace

TForm16::TForm16(std::string folder) : folder_(std::move(folder))
{
    setWindowTitle("Формирование отчета");
    (new QFormLayout(this))->setSizeConstraint(QLayout::SetFixedSize);
    checked_ = addRow("Проверено");
    rejected_ = addRow("Отбраковано");
    corrected_ = addRow("Исправлено");
    // The zero timer fires only once the event loop runs. Called straight from here, accept()
    // would come before exec() and could not end it.
    QTimer::singleShot(0, this, &TForm16::makeReport);
}

TForm16::Row TForm16::addRow(const QString& caption)
{
    const Row row{makeEdit("000000"), makeEdit("000,000,000,000,000.00")};
    auto* line = new QHBoxLayout;
    line->addWidget(row.count);
    line->addWidget(new QLabel("на"));
    line->addWidget(row.sum);
    // The cast holds because the constructor installs a form layout before it adds the first row.
    static_cast<QFormLayout*>(layout())->addRow(caption, line);
    return row;
}

void TForm16::Row::show(const Total& total) const
{
    count->setText(ui::toQString(total.countText()));
    sum->setText(ui::toQString(total.sumText()));
}

void TForm16::makeReport()
{
    // The names are simply appended, so a folder that is not empty must end with its separator.
    const std::string logPath = folder_ + contracts::kImportLog;
    const auto text = platform::readFile(logPath);
    if (!text)
        return showError(QString("Невозможно открыть файл %1").arg(contracts::kImportLog));

    const ImportLog log = parseLog(*text);
    // Filled before the writing starts, so the totals can be read even when the report fails.
    checked_.show(log.checked);
    rejected_.show(log.rejected);
    corrected_.show(log.corrected);

    switch (writeReport(log, folder_ + kFormFile, folder_ + contracts::kImportReport)) {
    case ReportResult::NoForm:
        return showError("Не найден файл формы");
    case ReportResult::NotWritten:
        return showError("Невозможно создать файл отчета");
    case ReportResult::Written:
        platform::removeFile(logPath);
        return accept();
    }
}

void TForm16::showError(const QString& text)
{
    QMessageBox::critical(this, "Ошибка", text);
}

}  // namespace tracepeek
