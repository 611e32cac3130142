#pragma once

#include "tools/buildlist/version_list.h"

#include <QDialog>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;

namespace buildlist {

/// "Версии файлов": the files of the current folder that fit the mask. The mask is kept for the next run.
class TfMain : public QWidget {
public:
    /// An empty folder is the current one.
    explicit TfMain(std::string folder = {});
    ~TfMain() override;

    /// "Обновить": the list anew.
    void actionReloadExecute();

    /// "I": the list as text, in a window of its own.
    void SpeedButton1Click();

private:
    std::string folder_;
    std::vector<FileRow> rows_;
    QLineEdit* edMask;
    QStandardItemModel* md;
    QTableView* grid_;
};

/// "Текстовый вид": a text to read and copy.
class TfMemo : public QDialog {
public:
    explicit TfMemo(QWidget* parent);

    void setText(const QString& text);

private:
    QPlainTextEdit* memo_;
};

}  // namespace buildlist
