#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <functional>

class QLabel;
class QProgressBar;

namespace docdesk {

/// Shows how far a print job is, and keeps the user away from the other windows while it lives.
class TPrintBarForm : public QFrame {
public:
    /// Without a handler there is no Cancel button. It says "Печать документа...Подождите" until told otherwise.
    TPrintBarForm(int maximum, std::function<void()> onCancel);

    void SetDisplayText(const QString& text);
    void SetMaximum(int maximum);

    /// Lets pending events through, and runs the handler when Cancel was pressed. The handler may destroy the window.
    void UpdateBar(int position);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* caption_;
    QProgressBar* bar_;
    std::function<void()> onCancel_;
    bool cancelPressed_ = false;
    QElapsedTimer sinceUpdate_;
};

}  // namespace docdesk
