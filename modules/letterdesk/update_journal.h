#pragma once

// A letter's updates replace several files, one rename each. The journal, a task file in DATA\ named after the letter,
// says how far an install got, so that whoever reads the letter next finishes it or takes it back, and none of its
// files is placed twice (docs/formats/letter.md).

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class File;
}

namespace letterdesk {

/// A file of the letter for DATA\, checked and decoded.
struct PlannedUpdate {
    std::string name;  ///< As the letter gives it, below the data folder.
    std::string target;
    std::string content;
};

enum class Settled {
    Nothing,    ///< No install was under way, or the one that was has been taken back.
    Installed,  ///< One was under way and has been finished: the letter is marked.
    Failed,     ///< One is under way and could not be finished now; it stays for the next try.
};

class UpdateJournal {
public:
    /// `letter` is open, and held by this process while the journal is used.
    UpdateJournal(std::string_view letterPath, platform::File& letter);

    [[nodiscard]] static std::string pathFor(std::string_view letterPath);

    /// What a stop left of an earlier install of this letter.
    [[nodiscard]] Settled settle();

    /// Places every file and marks the letter; after a failure the files are as they were.
    [[nodiscard]] bool install(const std::vector<PlannedUpdate>& updates);

private:
    struct Entry {
        std::string name;
        bool hadOld = false;
    };

    [[nodiscard]] std::string draftOf(std::size_t index) const;
    [[nodiscard]] std::string backupOf(std::size_t index) const;
    [[nodiscard]] bool write(std::string_view state) const;
    [[nodiscard]] bool place();
    [[nodiscard]] bool syncFolders() const;
    [[nodiscard]] bool markLetter();
    void forgetStaged();
    [[nodiscard]] bool undo();
    void finish();

    platform::File& letter_;
    std::string key_;
    std::string stem_;
    std::string path_;
    std::string sum_;
    std::vector<Entry> entries_;
};

}  // namespace letterdesk
