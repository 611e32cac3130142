#pragma once

// Paths as the settings keep them: what lies in the installation folder is stored relative to it, with backslashes,
// so that the installation can be moved or shared; other paths are kept whole.

#include <QString>
#include <string>
#include <string_view>

namespace sealalpha {

/// A stored path, cp866, in the settings' form.
[[nodiscard]] std::string storedInInstallation(std::string_view storedPath);

/// The same for a real path that a file dialog gave.
[[nodiscard]] std::string storedInInstallation(const QString& realPath);

}  // namespace sealalpha
