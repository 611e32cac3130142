#pragma once

// What a run that begins again and again from saved files needs of its folders.

#include <string>
#include <vector>

namespace test {

/// Makes `to` a copy of `from` and of all it holds, whatever `to` held before.
void copyFolder(const std::string& from, const std::string& to);

/// The drafts in a folder and in the folders in it at any depth, by their paths from it. The empty file that a change
/// of a key carrier holds it by (".~draft-hold") is no draft, and stays.
[[nodiscard]] std::vector<std::string> draftsBelow(const std::string& folder);

}  // namespace test
