#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// Turns a stored path (cp866, either separator, any letter case) into the real one. Each component is taken as it is
/// written when that exists, else without regard to case; components that do not exist keep their spelling.
/// A leading separator makes the path absolute, and an empty path stays empty.
[[nodiscard]] std::filesystem::path resolvePath(std::string_view path);

/// The way back, for paths from the command line or a file dialog. Nothing is lost: the bytes of a character that
/// cp866 lacks are spelt "?C3?A9", which resolvePath() understands.
[[nodiscard]] std::string storedPath(const std::filesystem::path& path);

}  // namespace platform
