#pragma once

// What a power cut leaves of one folder, and of the folders in it at any depth, at each point of a run: the calls of
// the run are logged, and the folders are rebuilt from what each point had synced. A file's bytes last once the file is
// synced, a name made, renamed or deleted once its folder is; the rest may be lost, or may have reached the disk
// anyway.

#include "tests/support/file_faults/file_faults.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace records::test {

/// The file calls that a process made in one folder, with what they wrote.
class FileCallLog {
public:
    struct Entry {
        ::test::FileCall call = ::test::FileCall::Write;
        std::string name;    ///< In the folder, as "SUB/NAME" in a folder of it; a synced folder's, empty for itself.
        std::string target;  ///< A rename's.
        std::int64_t offset = -1;
        std::string bytes;
        bool ofFolder = false;
        bool whole = true;  ///< False when the call's bytes were not seen.
    };

    /// From now on, while it lives, logs every call that succeeded in the folder.
    explicit FileCallLog(const std::string& folder);

    /// Stops logging. Then the log can be handed to another process as bytes.
    void stop();
    [[nodiscard]] std::string bytes() const;
    [[nodiscard]] static std::vector<Entry> fromBytes(std::string bytes);

    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

private:
    std::string folder_;
    std::vector<Entry> entries_;
    std::optional<::test::FileEventWatch> watch_;
};

/// Where a second process hands back its log of calls: memory that the fork shares, as a file written then would be
/// one more call of the run.
class SharedLog {
public:
    SharedLog();
    ~SharedLog();
    SharedLog(const SharedLog&) = delete;
    SharedLog& operator=(const SharedLog&) = delete;

    /// There. False when the log does not fit.
    [[nodiscard]] bool keep(const FileCallLog& log);
    /// Here.
    [[nodiscard]] std::vector<FileCallLog::Entry> entries() const;

private:
    void* memory_;
};

/// What is left on disk after a power cut.
enum class CutLeaves {
    OnlySynced,            ///< Unsynced bytes and unsynced names are lost.
    UnsyncedBytes,         ///< The bytes reached the disk, the names did not.
    UnsyncedNames,         ///< The names reached the disk, the bytes did not.
    EarlierUnsyncedBytes,  ///< The first half of each file's unsynced writes reached the disk.
    LaterUnsyncedBytes,    ///< The second half did, out of order, and not the first.
};
inline constexpr CutLeaves kEveryCut[] = {CutLeaves::OnlySynced, CutLeaves::UnsyncedBytes, CutLeaves::UnsyncedNames,
                                          CutLeaves::EarlierUnsyncedBytes, CutLeaves::LaterUnsyncedBytes};

/// The folder's files through a log of calls, from the folder as it stands now, taken as synced.
class PowerCuts {
public:
    explicit PowerCuts(const std::string& folder);

    void follow(std::vector<FileCallLog::Entry> log) { log_ = std::move(log); }
    [[nodiscard]] std::size_t points() const { return log_.size(); }

    /// Writes into an empty folder what a power cut after the first `calls` calls leaves. False when the log cannot
    /// say (a write whose bytes it did not see).
    [[nodiscard]] bool leave(std::size_t calls, CutLeaves leaves, const std::string& into) const;

private:
    std::map<std::string, std::string> start_;
    std::vector<std::string> folders_;
    std::vector<FileCallLog::Entry> log_;
};

/// Runs `step` once with its calls in `folder` logged; then, for each way a cut may leave things and after each call,
/// rebuilds the folder as the cut leaves it and calls `check`, told where it is, as the next start would come. `letGo`
/// closes what the process holds open in the folder: before the folder is taken as it stands, and before each
/// rebuilding. The number of calls logged.
std::size_t atEachPowerCut(const std::string& folder, const std::function<void()>& letGo,
                           const std::function<void()>& step,
                           const std::function<void(const std::string& where)>& check);

/// The same after calls logged elsewhere, as a second process hands them back through a SharedLog: `cuts` took the
/// folder as it stood before them, and follows them.
std::size_t atEachPowerCut(const PowerCuts& cuts, const std::string& folder, const std::function<void()>& letGo,
                           const std::function<void(const std::string& where)>& check);

}  // namespace records::test
