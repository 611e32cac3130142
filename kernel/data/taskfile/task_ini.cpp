/*
 * Ties a document to its file and remembers whether the last read failed for a reason other than a
 * missing file, which blocks saving.
 */
#include "kernel/data/taskfile/task_ini.h"

#include "platform/os/file_error.h"

namespace core {

TaskINI::~TaskINI()
{
    close();
}

void TaskINI::setFileName(std::string_view fileName)
{
    fileName_ = fileName;
    unreadable_ = false;
}

bool TaskINI::open()
{
    const bool wasRead = readFile(fileName_);
    // Asked right after the read, before another call can change the error. A missing file does
    // not count, so save() can create it.
    unreadable_ = !wasRead && platform::lastError() != platform::FileError::NotFound;
    modified_ = false;
    return wasRead;
}

bool TaskINI::save()
{
    return !modified_ || (!fileName_.empty() && !unreadable_ && writeFile(fileName_));
}

}  // namespace core
