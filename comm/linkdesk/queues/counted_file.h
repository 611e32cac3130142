#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace linkdesk {

/// Has `write` create a file under the folder's next free name while the counter is held. Gives the file's path.
[[nodiscard]] std::optional<std::string> makeCountedFile(std::string_view folder,
                                                         const std::function<bool(const std::string& path)>& write);

}  // namespace linkdesk
