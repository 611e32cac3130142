#pragma once

#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/encoding.h"

namespace shell {

inline constexpr char kInterfaceSection[] = "Interface";
inline constexpr char kVersionFile[] = "DATA\\cv_info.dat";

/// A file by its path from the installation folder.
[[nodiscard]] core::SimpleTask readInstallationFile(std::string_view path);

/// A file of the user folder, or its ".loc" twin when localisation is on.
[[nodiscard]] core::SimpleTask readLocalisedUserFile(std::string_view name);

/// Section Start of DATA\common.ini.
[[nodiscard]] core::SimpleRecord installationSettings();

/// The user's zbr.ini; empty before the login.
[[nodiscard]] const core::SimpleTask& userSettings();

/// One of the shell's own texts, in the user's language.
[[nodiscard]] WinText localised(std::string_view key, const WinText& fallback);
[[nodiscard]] std::string localised(std::string_view key, std::string_view fallback);

}  // namespace shell
