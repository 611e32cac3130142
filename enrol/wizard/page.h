#pragma once

// A page of the registration wizard. The window shows one page at a time; on Forward and Back the page does its part
// and answers with an outcome, and the wizard's road (wizard_road.h) says which page that leads to.

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QTableView;
class QVBoxLayout;

namespace enrolwizard {

/// The wizards that the menu starts; the numbers are those of their commands.
enum class WizardMode { NewKeys = 0, CertificateRequest = 1, NewOrganisation = 2, ScheduledKeyChange = 3 };

/// What a page answers when the user moves on or back, or when it has just been shown.
enum class Outcome {
    Stay,  ///< the page keeps the user, and is shown again
    Next,
    Back,
    ToChoice,  ///< several organisations are configured: the user chooses one
};

class TfrParent : public QWidget {
public:
    explicit TfrParent(QWidget* parent = nullptr);

    /// Set by the window before every show.
    void setMode(WizardMode mode) { mode_ = mode; }
    [[nodiscard]] WizardMode mode() const { return mode_; }

    /// Set by the window: enables or disables Forward, and acts as if it were pressed.
    std::function<void(bool enable)> enableForward = [](bool) {};
    std::function<void()> pressForward = [] {};

    /// On Forward.
    virtual Outcome forwardStep() { return Outcome::Next; }
    /// On Back.
    virtual Outcome backStep() { return Outcome::Back; }
    /// After the page became visible; anything but Stay moves on at once.
    virtual Outcome onShow() { return Outcome::Stay; }
    /// On the page that is being left.
    virtual void onHide() {}
    /// Name of the help page for the page in the current mode.
    [[nodiscard]] virtual QString helpPage() const = 0;
    /// The page's first input, or the one that failed the last check.
    virtual void focusFirst() {}

    /// The text of the status line, without its indent.
    [[nodiscard]] QString status() const;

protected:
    /// Where a page puts its controls, above the status line.
    [[nodiscard]] QVBoxLayout& body() { return *body_; }

    /// The red line at the bottom for what keeps the page from moving on; an empty text clears it.
    void setStatus(const QString& text);

    /// A read-only grid in a group of its own, added to the body.
    QTableView* addGroupedGrid(const QString& caption, int stretch);

    /// For a page that is all help: the line shows only while it has something to say.
    void hideStatusLineWhileEmpty();

    /// The input that failed the last check; 0 for none.
    int failedInput_ = 0;

private:
    WizardMode mode_ = WizardMode::NewKeys;
    QVBoxLayout* body_ = nullptr;
    QLabel* status_ = nullptr;
    bool hiddenWhileEmpty_ = false;
};

}  // namespace enrolwizard
