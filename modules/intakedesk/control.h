#pragma once

#include "kernel/data/taskfile/simple_task.h"

namespace intakedesk {

/// Two documents with the sections of the one that was checked.
struct Verdict {
    core::SimpleTask passed;
    core::SimpleTask failed;
};

/// Shows each record to the control script, which may correct it, and moves it out of the document into the verdict.
/// Throws ImportError when the script cannot be loaded
/// or breaks down: that says nothing about the records.
[[nodiscard]] Verdict control(core::SimpleTask& document, int type);

/// Removes the log of the last import. Throws ImportError when it stays.
void startLog();

/// Turns the log, if the script wrote one, into the report, and shows that. Throws ImportError when the report
/// program cannot be started.
void showReport();

}  // namespace intakedesk
