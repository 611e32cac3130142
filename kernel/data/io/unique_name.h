#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

/// The path of the next free "c00001.req" of a folder (the current one when empty). The folder's counter stays locked
/// until unlockAName(): create the file first. Nothing when the counter cannot be had or all names are taken.
[[nodiscard]] std::optional<std::string> makeAName(std::string_view folder);

/// Releases the counter that this thread holds, if any; `keep` stores the number, else it is given up.
/// A number that could not be stored does no harm, as makeAName() passes over the names that are taken.
void unlockAName(bool keep);

/// Has `write` create a file under the folder's next free name while the counter is held, so that no other workstation
/// draws that name before the file exists. Gives the file's path; nothing when no name was had or `write` failed.
[[nodiscard]] std::optional<std::string> makeCountedFile(std::string_view folder,
                                                         const std::function<bool(const std::string& path)>& write);

/// The paths of the folder's next `count` free names, drawn at once. The counter is stored past them and synced
/// before this returns, so that no other workstation draws one of them, not even after a power cut, before all the
/// folder's names have come round: the caller may create the files when it will, without holding the counter.
/// Nothing when the counter cannot be had or stored, or fewer names are free.
[[nodiscard]] std::optional<std::vector<std::string>> reserveNames(std::string_view folder, int count);

/// The path of a free temporary name, eight digits and the extension, in a folder (the current one when empty).
[[nodiscard]] std::string makeUnicName(std::string_view folder, std::string_view extension = "tmp");

}  // namespace core
