#pragma once

#include "kernel/data/taskfile/simple_task.h"

#include <string>
#include <string_view>
#include <vector>

namespace docdesk {

/// The commands of a printer.ini: see docs/formats/printer-commands.md.
class PrinterCommands {
public:
    explicit PrinterCommands(core::SimpleTask sections) : sections_(std::move(sections)) {}

    /// Those of the current user; none when the file is missing.
    [[nodiscard]] static PrinterCommands ofUser();

    /// The keys that a command such as "FONT,Arial,12" sets, in order, with its arguments filled in and the commands
    /// that it names resolved. Commands that name each other in a circle are followed only so far.
    [[nodiscard]] std::vector<core::SimplePair> keysOf(std::string_view command) const;

private:
    core::SimpleTask sections_;
};

}  // namespace docdesk
