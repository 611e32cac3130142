#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The folder of the system's own programs and libraries: absolute, with a trailing separator.
[[nodiscard]] std::string programFolder();

/// The running executable.
[[nodiscard]] std::string programPath();

struct LoadError {
    int number = 0;
    std::string message;
};

/// A loaded library. It stays loaded for the life of the process, so the object is only a handle.
class Library {
public:
    /// "x", "x.dll" and "X.ZBL" all mean x.so in programFolder(); a folder in the name is ignored.
    /// "@MAIN" and the main program's own names mean the running executable.
    [[nodiscard]] static std::optional<Library> load(std::string_view name, LoadError* error = nullptr);

    /// Null unless this very library exports the name: what its dependencies export does not count.
    [[nodiscard]] void* symbol(std::string_view name) const;

private:
    explicit Library(void* handle) : handle_(handle) {}

    void* handle_;
};

}  // namespace platform
