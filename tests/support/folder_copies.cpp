/*
 * Resets a folder to a saved state and lists the drafts in a tree, with filesystem errors thrown
 * as exceptions.
 */
#include "tests/support/folder_copies.h"

#include <filesystem>

namespace test {

namespace fs = std::filesystem;

void copyFolder(const std::string& from, const std::string& to)
{
    // fs::copy merges into an existing folder and refuses files already there, so the old target
    // goes first.
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

std::vector<std::string> draftsBelow(const std::string& folder)
{
    std::vector<std::string> drafts;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".~draft-") && name != ".~draft-hold")
            drafts.push_back(entry.path().lexically_relative(folder).string());
    }
    return drafts;
}

}  // namespace test
