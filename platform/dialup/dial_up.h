#pragma once

// Remote access through NetworkManager: its connection profiles are the phonebook. Entry names are UTF-8.

#include <functional>
#include <string>
#include <vector>

namespace dialup {

enum class DialEvent {
    Dialing,
    Error,         ///< No call could be made.
    NotConnected,  ///< The call gave no connection; also follows an error.
};

/// Empty on a workstation without NetworkManager.
[[nodiscard]] std::vector<std::string> listEntries();

/// Returns when the call has succeeded or failed, and reports meanwhile on the calling thread.
[[nodiscard]] bool dial(const std::string& entry, const std::function<void(DialEvent)>& report);

/// Also ends a call that another thread is still making. An empty name does nothing.
void hangUp(const std::string& entry);

}  // namespace dialup
