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
    /// Over the run's data module, which outlives it. Opens the certificate module's key library for the window's
    /// life; see keyLibraryUnavailable().
    explicit TfMain(Tdm& module, StepPages pages = wizardPages(), QWidget* parent = nullptr);
    ~TfMain() override;

    /// The certificate module or its key library could not be bound: the wizard must not be shown.
    [[nodiscard]] bool keyLibraryUnavailable() const { return keyLibraryUnavailable_; }

    /// Caption, step 1 and size for the mode.
    void setUpForMode(WizardMode mode);

    [[nodiscard]] Step step() const { return step_; }
    [[nodiscard]] TfrParent* currentPage() const { return current_; }
    [[nodiscard]] QTextBrowser& helpPane() const { return *help_; }

    void forward();
    void back();

protected:
    bool event(QEvent* event) override;

private:
    TfrParent* pageFor(Step step);
    /// Where the wizard's road leads from the current step; nowhere leaves the window as it is.
    void follow(Outcome outcome);
    void showStep(Step step);
    void focusCurrent();

    Tdm& module_;
    StepPages factories_;
    std::map<Step, std::unique_ptr<TfrParent>> pages_;
    WizardMode mode_ = WizardMode::NewKeys;
    Step step_ = kIntroductionStep;
    TfrParent* current_ = nullptr;
    bool keyLibraryUnavailable_ = false;
    bool keyLibraryOpen_ = false;

    QTextBrowser* help_ = nullptr;
    QVBoxLayout* pageArea_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* back_ = nullptr;
};

}  // namespace enrolwizard
