#pragma once

#include "account/user_lock.h"

#include <functional>
#include <string_view>

namespace core {
class SimpleTask;
}

namespace tunedesk {

/// Keeps the other workstations of the user folder from changing the settings, and says so when one already is.
class SettingsLock {
public:
    SettingsLock();

    /// Whether the lock is held, by a person who has the right to change settings.
    [[nodiscard]] bool maySave() const;

private:
    account::UserLock lock_{account::LockSlot::CryptoSettings};
};

[[nodiscard]] bool hasSettingsRight();

/// The current user's open settings; empty without a user.
[[nodiscard]] const core::SimpleTask& settings();

/// Changes the open settings and writes them. After a failure, which is shown, they are as they were.
[[nodiscard]] bool saveSettings(const std::function<void(core::SimpleTask& settings)>& change);

// Both return false, to be passed on.
bool showReadError(std::string_view path);
bool showWriteError(std::string_view path);

}  // namespace tunedesk
