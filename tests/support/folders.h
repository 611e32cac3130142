#pragma once

#include <string>
#include <string_view>

namespace test {

/// A file of the checkout, by its path from the root.
std::string sourcePath(std::string_view relative);

/// A built program or library, by its name in bin/.
std::string binPath(std::string_view name);

/// A fresh folder that is removed with all it holds. Its methods go around the code under test: names are the real
/// ones on disk (UTF-8, forward slashes, exact case).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The absolute path of a name inside; without a name, the folder with a trailing slash.
    [[nodiscard]] std::string path(std::string_view name = {}) const;

    /// Writes a file, and the folders above it, and returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;

    /// Empty when the file is missing.
    [[nodiscard]] std::string read(std::string_view name) const;

    [[nodiscard]] bool exists(std::string_view name) const;

private:
    std::string path_;
};

}  // namespace test
