/*
 * Shows the dial dialog at the start of a run, if the settings ask for it, and keeps it until the
 * run ends, when it hangs up or lets the user do so.
 */
#include "comm/tcp/dial_up/step.h"

#include "comm/tcp/dial_up/dial_dialog.h"
#include "platform/ui/ui_thread.h"

namespace tcplink {

DialUpStep::DialUpStep(DialKeys keys)
{
    ui::runOnUiThread([&] {
        const core::SimpleRecord settings = readDialSettings();
        if (!settings.asInt(keys.use))
            return;
        dialog_ = std::make_unique<DialDialog>(keys, settings);
        cancelled_ = dialog_->exec() != QDialog::Accepted;
        // Without a dialog the destructor has nothing to end.
        if (cancelled_)
            dialog_.reset();
    });
}

DialUpStep::~DialUpStep()
{
    if (!dialog_)
        return;
    // Widgets may be used and destroyed only in the thread of the windows, so the dialog must be
    // gone before the member's own destructor runs here.
    ui::runOnUiThread([this] {
        dialog_->endConnection();
        dialog_.reset();
    });
}

}  // namespace tcplink
