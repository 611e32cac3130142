#pragma once

#include "tools/tracepeek/import_log.h"

#include <QDialog>

class QLineEdit;

namespace tracepeek {

/// Once it is shown, turns the folder's import.log into import1.log and closes. After a failure it stays open.
class TForm16 : public QDialog {
public:
    /// An empty folder is the current one.
    explicit TForm16(std::string folder = {});

private:
    struct Row {
        QLineEdit* count;
        QLineEdit* sum;

        void show(const Total& total) const;
    };

    Row addRow(const QString& caption);
    void makeReport();
    void showError(const QString& text);

    std::string folder_;
    Row checked_{};
    Row rejected_{};
    Row corrected_{};
};

}  // namespace tracepeek
