#pragma once

#include "kernel/data/taskfile/simple_task.h"

namespace core {

/// A document bound to a file. It is written only after setModified(): by save(), and again when it is destroyed.
class TaskINI : public SimpleTask {
public:
    explicit TaskINI(std::string_view fileName = {}) : fileName_(fileName) {}
    TaskINI(const TaskINI&) = delete;
    TaskINI& operator=(const TaskINI&) = delete;
    ~TaskINI() override;

    [[nodiscard]] const std::string& fileName() const { return fileName_; }
    void setFileName(std::string_view fileName);

    [[nodiscard]] bool isModified() const { return modified_; }
    void setModified(bool modified = true) { modified_ = modified; }

    /// Reads the file and clears the modified flag. After a failure the document keeps the sections it had.
    bool open();

    /// True when the file was replaced and synced, or the document is not modified. The flag stays as it is.
    /// False, with the old file intact, when writing fails, there is no file name, or the last open() found a file
    /// that it could not read: saving would wipe out what that file holds.
    [[nodiscard]] bool save();

    /// Saves; the document keeps its sections.
    bool close() { return save(); }

private:
    std::string fileName_;
    bool modified_ = false;
    bool unreadable_ = false;
};

}  // namespace core
