#pragma once

// The result file of a plug-in may hold a million documents, so it is read a record at a time
// (docs/formats/task-file.md).

#include "kernel/data/io/file_device.h"
#include "kernel/data/taskfile/simple_record.h"

#include <deque>
#include <optional>
#include <vector>

namespace intakedesk {

/// The names of the sections of a task file, in the order of their first lines; nothing when it cannot be read.
[[nodiscard]] std::optional<std::vector<std::string>> sectionNames(std::string_view path);

/// The records of one section of a task file, one at a time and in order, as SimpleTask would read them.
class SectionRecords {
public:
    SectionRecords(std::string_view path, std::string name);

    /// Nothing at the end of the section, and when the file cannot be read: ask failed().
    [[nodiscard]] std::optional<core::SimpleRecord> next();

    [[nodiscard]] bool failed() const { return !file_.isOpen() || file_.readFailed(); }

private:
    bool countLineComesNext();
    const std::string* lineAhead(std::size_t distance);
    std::optional<std::string> takeLine();

    core::FILE_DEVICE file_;
    std::string name_;
    std::deque<std::string> ahead_;
    bool ended_ = false;
    bool inSection_ = false;
    std::optional<core::SimpleRecord> record_;
};

}  // namespace intakedesk
