#pragma once

#include "comm/tcp/dial_up/settings.h"

#include <memory>

namespace tcplink {

class DialDialog;

/// The dial-up connection of one run, when the settings ask for one: made with this object, and ended with it.
/// For the session's thread.
class DialUpStep {
public:
    explicit DialUpStep(DialKeys keys);
    ~DialUpStep();

    [[nodiscard]] bool isCancelled() const { return cancelled_; }

private:
    std::unique_ptr<DialDialog> dialog_;
    bool cancelled_ = false;
};

}  // namespace tcplink
