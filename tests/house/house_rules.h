#pragma once

// The rules of the house, read as the compiler reads the code: lines spliced, comments gone, both forms of include
// found where the compiler finds them, the tree's own macros expanded, and the symbols of each built library held
// against the exports that its sources make through the guard. Each rule gives what breaks it, one line each, so
// that a tree that keeps the rules gives nothing.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace house {

/// The sources of a checkout (or of a tree laid out like one): by their paths below its root, without tests, each
/// as the compiler reads it.
struct Tree {
    std::filesystem::path root;
    std::map<std::string, std::string> sources;
};

[[nodiscard]] Tree readTree(const std::filesystem::path& root);

/// A built library, whether it hides all but its exports, and the sources that may be compiled into it: its own and
/// those of the static libraries it links, by their paths below the tree's root.
struct Library {
    std::filesystem::path file;
    bool hidden = false;
    std::vector<std::string> sources;
};

/// The libraries of a list that the build writes, one a line: the file, "hidden" or "shown", and its sources split
/// by ';', each field after a tab.
[[nodiscard]] std::vector<Library> librariesListed(const std::filesystem::path& list);

/// Includes that point up a floor.
[[nodiscard]] std::vector<std::string> upwardIncludes(const Tree& tree);

/// Includes from one transport of the other.
[[nodiscard]] std::vector<std::string> transportCrossings(const Tree& tree);

/// Includes from one room of the top floor into another that is not a folder shared with it.
[[nodiscard]] std::vector<std::string> includesBetweenRooms(const Tree& tree);

/// Exports of the plug-in folders and of view/ that do not run their work through the guard.
[[nodiscard]] std::vector<std::string> unguardedExports(const Tree& tree);

/// Names in the dynamic symbols of the libraries that are no guarded export of their own plug-in folders.
[[nodiscard]] std::vector<std::string> unguardedSymbols(const Tree& tree, const std::vector<Library>& libraries);

}  // namespace house
