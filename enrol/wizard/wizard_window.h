#pragma once

// The wizard's window: a help pane over the page of the current step, and Forward, Back and Exit below. Forward on
// the printing step ends the wizard with Done.

#include "enrol/wizard/step_pages.h"

#include <QDialog>

#include <map>
#include <memory>

class QPushButton;
class QTextBrowser;
class QVBoxLayout;

namespace enrolwizard {

/// "Вперед (F3)>>" and the rest, for the window and for those who drive it.
[[nodiscard]] QString forwardCaption();
[[nodiscard]] QString doneCaption();
[[nodiscard]] QString backCaption();
[[nodiscard]] QString exitCaption();

/// The caption of the wizard of that mode.
[[nodiscard]] QString wizardCaption(WizardMode mode);

/// The window's size on a screen of that many logical pixels per inch: larger fonts get a larger window.
[[nodiscard]] QSize wizardSize(int dotsPerInch);

class TfMain : public QDialog {
public:
    /// Opens the certificate module's key library for the window's life; see keyLibraryUnavailable().
    explicit TfMain(StepPages pages = wizardPages(), QWidget* parent = nullptr);
    ~TfMain() override;

    /// The certificate module or its key library could not be bound: the wizard must not be shown.
    [[nodiscard]] bool keyLibraryUnavailable() const { return keyLibraryUnavailable_; }

    /// Caption, step 1 and size for the mode.
    void setUpForMode(WizardMode mode);

    [[nodiscard]] int step() const { return step_; }
    [[nodiscard]] TfrParent* currentPage() const { return current_; }
    [[nodiscard]] QTextBrowser& helpPane() const { return *help_; }

    void forward();
    void back();

protected:
    bool event(QEvent* event) override;

private:
    TfrParent* pageFor(int step);
    void showStep(int step, int direction);
    void focusCurrent();

    StepPages factories_;
    std::map<int, std::unique_ptr<TfrParent>> pages_;
    WizardMode mode_ = WizardMode::NewKeys;
    int step_ = kFirstStep;
    TfrParent* current_ = nullptr;
    bool keyLibraryUnavailable_ = false;
    bool keyLibraryOpen_ = false;

    QTextBrowser* help_ = nullptr;
    QVBoxLayout* pageArea_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* back_ = nullptr;
};

}  // namespace enrolwizard
