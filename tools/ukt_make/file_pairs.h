#pragma once

// What the file arguments of a command line name: a file, or the files that a pattern finds, each with its output.

#include <optional>
#include <string>
#include <vector>

namespace ukt_make {

struct FilePair {
    std::string input;
    std::string output;
};

/// Stored paths. Nothing when the two patterns do not fit each other; no pair when the input finds no file.
///
/// "*.*" takes every file to the same name in the output's folder; "*.a" with "*.b" each file of the one extension
/// to the same name with the other; "x.*" with "y.*" keeps each file's extension. A plain input goes to the output
/// as given.
[[nodiscard]] std::optional<std::vector<FilePair>> pairFiles(std::string_view input, std::string_view output);

}  // namespace ukt_make
