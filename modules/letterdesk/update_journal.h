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

    /// The journal of the letter, under the name it has on the disk.
    [[nodiscard]] static std::string pathFor(std::string_view letterPath);

    /// At start, before anything reads DATA\: every install that a stop cut short is finished or taken back, the
    /// letter's marks made when it is still there, whether or not it is read again. An install that another workstation
    /// is at is left to it.
    static void settleAll();

    /// What a stop left of an earlier install of this letter.
    [[nodiscard]] Settled settle();

    /// Places every file and marks the letter; after a failure the files are as they were.
    [[nodiscard]] bool install(const std::vector<PlannedUpdate>& updates);

private:
    /// The journal of a letter that is gone, or that an older journal does not name by its path.
    explicit UpdateJournal(std::string journalPath);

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
    void keepPlaced();
    void finish();

    platform::File* letter_ = nullptr;
    std::string letterPath_;
    std::string key_;
    std::string stem_;
    std::string path_;
    std::string sum_;
    std::vector<Entry> entries_;
};

}  // namespace letterdesk
