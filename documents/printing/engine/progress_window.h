#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <functional>

class QProgressBar;

namespace docdesk {

/// Shows how far a print job is, and keeps the user away from the other windows while it lives.
class TPrintBarForm : public QFrame {
public:
    /// Without a handler there is no Cancel button.
    TPrintBarForm(const QString& text, int maximum, std::function<void()> onCancel);

    void SetMaximum(int maximum);

    /// Lets pending events through, and runs the handler when Cancel was pressed. The handler may destroy the window.
    void UpdateBar(int position);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* bar_;
    std::function<void()> onCancel_;
    bool cancelPressed_ = false;
    QElapsedTimer sinceUpdate_;
};

}  // namespace docdesk
