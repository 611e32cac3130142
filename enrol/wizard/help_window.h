#pragma once

// TfHelp: the help on the signature keys, in a window of its own.

#include <QDialog>

class QTextBrowser;

namespace enrolwizard {

class TfHelp : public QDialog {
public:
    explicit TfHelp(QWidget* parent = nullptr);

    [[nodiscard]] QTextBrowser& browser() const { return *browser_; }

private:
    QTextBrowser* browser_;
};

/// Our own help pages, which nothing outside may change: links go nowhere and nothing is fetched.
[[nodiscard]] QTextBrowser* helpBrowser(QWidget* parent);

}  // namespace enrolwizard
