#pragma once

#include <QMainWindow>

class QLabel;
class QSplitter;

namespace shell {

class EntryTree;

/// The main window's controls, without any behaviour.
class Frame : public QMainWindow {
public:
    Frame();

    /// Applies and stores the person's "State" record.
    void loadState();
    void saveState() const;

    /// Shows the tool window of the selected list again and takes the keyboard back, or hides that window.
    void showTools(bool visible);

    QToolBar* const toolbar;
    EntryTree* const tree;
    QWidget* const tablePanel;
    QWidget* const viewPanel;

    QLabel* const markedCount;
    QLabel* const information;
    QLabel* const person;
    QLabel* const sum;

    int hintMilliseconds = 5000;

    /// docdesk's _VISIBLE_TOOLS, while it may be called.
    void (*visibleTools)(bool) = nullptr;

private:
    void fillStatusBar();

    QSplitter* const columns_;
    QSplitter* const rows_;
};

}  // namespace shell
