#pragma once

#include "view/rights_check.h"

#include <memory>
#include <string_view>

namespace core {
class SimpleSection;
class TaskINI;
}  // namespace core

namespace wxf {

/// Replaces the target by a synced copy of the source. On failure, which a copy onto itself is too, the target is as
/// it was.
[[nodiscard]] bool copyFile(std::string_view target, std::string_view source, Refusal refusal);

/// Both are null when nothing was found.
struct SettingsSource {
    std::shared_ptr<core::TaskINI> file;  ///< does not own the user's settings
    core::SimpleSection* section = nullptr;
};

/// "*section" of the user's settings; "<name>" or "<name:section>" of DATA\name.ini.
[[nodiscard]] SettingsSource getINI(std::string_view source);

enum class PifResult {
    Done = 0,
    NoUniqueName = 1,
    CannotRead = 2,
    CannotWrite = 3,
    CannotReplace = 4,
    NoRecord = 5,
    NoSection = 6,
};

/// Puts a line with the user's PIF name in front of the file's content.
[[nodiscard]] PifResult addPifInfo(std::string_view fileName);

}  // namespace wxf
