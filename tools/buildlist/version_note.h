#pragma once

// The version that the build writes into every program and library (docs/formats/version-note.md).

#include <string>
#include <string_view>

namespace platform {
class File;
}

namespace buildlist {

/// The version of the package note of an ELF file, or of the version resource of a Windows file, in UTF-8. Empty for
/// any other file, one without either and one that is damaged. Nothing of the file is loaded or run.
[[nodiscard]] std::string versionOf(const platform::File& file);

/// The text of a member of a flat JSON object whose values are texts; empty when it is missing or the object is not
/// such an object.
[[nodiscard]] std::string jsonText(std::string_view object, std::string_view member);

}  // namespace buildlist
