#pragma once

#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file.h"
#include "starter/mkinstall/installation.h"

namespace starter {

/// Converts or compiles every file below `from` into the same place below `to`; starter/README.md has the rules.
void installSources(const std::string& from, const std::string& to, const InstallOptions& options);

/// Writes a file, and the folders above it.
void installFile(const std::string& path, std::string_view bytes, platform::Privacy = platform::Privacy::Normal);

/// UTF-8 text as the installation keeps it: cp866, with CR LF. Nothing when it has a character that cp866 lacks.
[[nodiscard]] std::optional<std::string> installedText(std::string_view utf8);

/// Throws "cannot ACTION PATH" unless it was done.
void require(bool done, std::string_view action, std::string_view path);

/// A settings file of the installation, read or written whole; either throws on failure.
[[nodiscard]] core::SimpleTask readInstalledTask(const std::string& path);
void writeInstalledTask(const std::string& path, const core::SimpleTask& task,
                        platform::Privacy privacy = platform::Privacy::Normal);

}  // namespace starter
