#pragma once

// The boxes behind the engine's message functions. Any thread may call them.

#include <string_view>

namespace shell {

void installMessageBoxes();

/// For a run that nobody watches: texts go to the standard error, and every question is answered with no.
void installConsoleMessages();

/// Shows the wait window, or changes the text of the open one.
void openWaitWindow(std::string_view text);
void closeWaitWindow();

}  // namespace shell
