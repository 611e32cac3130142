#pragma once

#include "kernel/data/taskfile/simple_record.h"

#include <functional>

class QWidget;

namespace tcplink {

/// The keys of DATA\dialup.ini that each build of the transport keeps for itself.
struct DialKeys {
    std::string_view use;
    std::string_view disconnect;
};

inline constexpr std::string_view kAutoDialKey = "AutoDial";
inline constexpr std::string_view kAutoDialTimeoutKey = "AutoDialTimeout";

/// The key that says whether a phonebook entry is offered: its name, where that can be a key.
[[nodiscard]] std::string entryKey(std::string_view utf8Entry);

/// Empty when the file is missing or unreadable.
[[nodiscard]] core::SimpleRecord readDialSettings();

/// Keeps whatever `change` leaves alone. A failure is shown over the window.
void changeDialSettings(QWidget* window, const std::function<void(core::SimpleRecord&)>& change);

}  // namespace tcplink
