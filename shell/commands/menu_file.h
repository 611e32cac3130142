#pragma once

#include "kernel/data/taskfile/simple_task.h"

class QMenuBar;

namespace shell {

/// The user's xtm.ini: the menu bar, and the commands to run at start and at the end.
class MenuFile {
public:
    MenuFile();

    void fill(QMenuBar& bar) const;

    /// Runs each command of the section, if there is one.
    void run(std::string_view section) const;

private:
    core::SimpleTask task_;
};

}  // namespace shell
