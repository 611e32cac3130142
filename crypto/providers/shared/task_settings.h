#pragma once

// How settings dialogs reach the current user's zbr.ini: they edit copies of its sections, and write them back.

#include "kernel/data/taskfile/simple_section.h"
#include "platform/os/encoding.h"

namespace providers {

struct TaskRecord {
    core::SimpleRecord* record = nullptr;
    bool existed = false;
};

/// The first record of the section, created when missing. Without a user there is none, and the user is told.
[[nodiscard]] TaskRecord getTaskRec(std::string_view sectionName);

/// Created when missing; null without a user.
[[nodiscard]] core::SimpleSection* getSection(std::string_view name);

using core::CopyOptions;
using core::copySection;

void clearSection(core::SimpleSection& section);

/// Writes the settings at once. False without a user, or when they could not be written.
[[nodiscard]] bool saveTask();

/// Releases the lock slot that a settings dialog has taken.
void unlockTaskMode();

/// Takes the lock slot of the settings for a dialog that is opening: true when its user has the right to the settings
/// and no other edits them, and is told when another does. The slot is released by unlockTaskMode().
[[nodiscard]] bool maySaveSettings();

/// Writes a working copy over the section and saves the settings at once. On failure the section is as it was, for
/// the program must not work by settings that the next start will not find, and the user is told.
[[nodiscard]] bool storeSection(std::string_view name, const core::SimpleSection& copy,
                                CopyOptions options = {.addEmpty = true});

[[nodiscard]] inline WinText toWinText(std::string_view dosText)
{
    return DOS2WIN(dosText);
}

/// A document behind the line "SendNumber=1", as it is signed.
[[nodiscard]] std::string withSendNumber(std::string_view document);

/// Copies a document behind the line "SendNumber=1". The target is a draft, and not synced.
/// On failure it is as it was.
[[nodiscard]] bool addSendNumber(std::string_view source, std::string_view target);

}  // namespace providers
