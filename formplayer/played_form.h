#pragma once

#include "formplayer/form_window.h"

namespace formdesk {

/// How an object of the view engine finds its way back to the screen.
struct ControlLink : wxf::WXControl {
    ControlLink(TfmGen& owner, FormControl* target) : window(owner), control(target) {}

    QWidget* widget() const override { return control ? &control->widget() : &window; }

    TfmGen& window;
    FormControl* control;  ///< Null for the window itself.
};

/// A form file as the view engine sees it. It owns the windows.
class PlayedForm : public wxf::WXF {
public:
    explicit PlayedForm(std::unique_ptr<TfmGen> window);

private:
    void addPage(TfmGen& window);

    std::unique_ptr<TfmGen> window_;
};

}  // namespace formdesk
