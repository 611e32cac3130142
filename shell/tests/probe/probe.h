#pragma once

// A screen module that writes down what the shell does to it. Its entries: WORK with the child WORK@1, which shares
// its buttons; CODE; and SHY, which refuses to be activated. It is also a menu command, a document-type module and a
// script library.

#include "contracts/screen_module.h"

namespace probe {

inline constexpr char kLibrary[] = "probedesk.dll";

struct State {
    std::vector<std::string> trace;
    bool canClose = true;
};
inline constexpr core::Export<State&()> kState{"_STATE"};

/// The user DEFAULT logs in again as OTHER; any other closes the window.
inline constexpr contracts::Command kLeave{900};

}  // namespace probe
