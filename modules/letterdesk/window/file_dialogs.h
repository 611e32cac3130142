#pragma once

// The letter window's file dialogs. They start in the user's folder for saved files, and give stored paths.

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace letterdesk {

struct TextFile {
    std::string path;
    bool isDos = true;  ///< Otherwise it is in the Windows code page.
};

[[nodiscard]] std::optional<TextFile> askTextToLoad(QWidget& parent);
[[nodiscard]] std::optional<TextFile> askTextToSave(QWidget& parent);
[[nodiscard]] std::optional<std::string> askFileToAttach(QWidget& parent);

/// Proposes the name without any folder that the sender put before it. Asks before giving a file that exists.
[[nodiscard]] std::optional<std::string> askWhereToCopy(QWidget& parent, std::string_view name);

}  // namespace letterdesk
