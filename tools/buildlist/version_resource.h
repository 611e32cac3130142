#pragma once

// The version resource of a Windows program or library, read the way its own system reads it.

#include <string>

namespace platform {
class File;
}

namespace buildlist {

/// "\StringFileInfo\<language><code page>\FileVersion" for the first entry of "\VarFileInfo\Translation", in UTF-8.
/// Empty for a file that is no Windows program or library, has no such resource or entry, or is damaged.
[[nodiscard]] std::string resourceVersionOf(const platform::File& file);

}  // namespace buildlist
