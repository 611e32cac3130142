#pragma once

#include "formplayer/file/form_file.h"
#include "formplayer/form_menu.h"
#include "formplayer/page_builder.h"
#include "platform/ui/hot_keys.h"

#include <QDialog>

namespace formdesk {

class CButton;

/// The window of one page of a form file. It turns what the user does into commands of the view engine.
class TfmGen : public QDialog {
public:
    static constexpr int kModalCancel = 2;

    /// Null when the file is no form.
    [[nodiscard]] static std::unique_ptr<TfmGen> load(std::string_view fileName);

    /// A window without a document, which frees itself when it is closed. False when the file is no form.
    static bool showModeless(std::string_view fileName, QWidget* owner);

    explicit TfmGen(FormPage page);
    ~TfmGen() override;

    [[nodiscard]] const Component& design() const { return design_; }
    [[nodiscard]] const Controls& controls() const { return controls_; }
    [[nodiscard]] const std::vector<std::unique_ptr<TfmGen>>& childForms() const { return childForms_; }
    [[nodiscard]] TMenuCollection& menuItems() { return menuItems_; }

    /// Without a current form, changes run no command and closing asks nobody.
    void setCurrentForm(wxf::WXF* form) { form_ = form; }

    /// Shows the window modally and returns its modal result.
    int run();

    /// Asks the engine whether the window may close, but only once the running command has ended: closing frees the
    /// document under it.
    void requestClose(int modalResult = kModalCancel);

    void setView(FormControl& control, const WinText& text, wxf::ViewText meaning);

    /// The control's part in checking the whole form, as before a save.
    [[nodiscard]] bool checkView(FormControl& control);

private:
    class Command;

    void done(int modalResult) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

    void layOut();
    void prepareFirstShow();
    void bindEvents(FormControl& control);
    void runHandler(std::string_view name, FormControl& control);
    [[nodiscard]] std::function<void()> actionOf(ui::HotKey key);

    void ChangeEvent(FormControl& control);
    bool ReleaseEvent(FormControl& control);
    void ButtonClick(CButton& button);
    void MenuClickClick(const QAction& entry);
    void PropertyClick(const Component& item);
    void FormClose();
    void scheduleClose();

    const Component design_;
    QWidget* canvas_;
    Controls controls_;
    std::vector<std::unique_ptr<TfmGen>> childForms_;
    TMenuCollection menuItems_;
    QString placementGroup_;
    wxf::WXF* form_ = nullptr;

    bool shownBefore_ = false;
    bool settingValue_ = false;
    int runningCommands_ = 0;
    std::optional<int> closeRequest_;
};

}  // namespace formdesk
