#pragma once

// Stands between the process and its files, to show what a crash, a failing disk or a power cut leaves at each step.
// Every write, sync, truncation, rename, copy and deletion of a file that any library of the process makes is one
// event, counted before the call is made: the test can kill the process there, fail the call with an error number,
// pause, or watch what was done. It works only in an executable that links this library, which exports the calls.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace test {

enum class FileCall { Write, Sync, Truncate, Rename, Copy, Delete };

/// One call, as the watcher sees it.
struct FileEvent {
    FileCall call = FileCall::Write;
    std::string path;          ///< the file or folder; a rename's or copy's source
    std::string target;        ///< a rename's or copy's target
    std::int64_t offset = -1;  ///< where a positioned write began; -1 for one at the file's position
    std::string_view bytes;    ///< what a write wrote, valid only during the call
    bool ofFolder = false;     ///< a sync of a folder, which keeps its names through a power cut
};

/// The exit status of a process that dieAtFileEvent() ended.
inline constexpr int kDiedAtFileEvent = 86;

/// From now on the process dies at the `count`th event, before that call is made, as a kill or a power cut there would.
void dieAtFileEvent(int count);

/// The `count`th event is not made and fails with `error` (EIO, ENOSPC, ...); the calls after it go through.
void failAtFileEvent(int count, int error);

/// At the `count`th event calls `pause` and then makes the call, as if the process had only been slow there. `pause`
/// must not write to a file.
void pauseAtFileEvent(int count, std::function<void()> pause);

/// Before the next positioned read of a file whose path ends with `pathEnd`, calls `pause` once, as if the process had
/// been slow just there. Reads are no events: they are not counted, and nothing else here sees them.
void pauseAtFileRead(std::string_view pathEnd, std::function<void()> pause);

/// Ends a die, fail or pause that has not come yet.
void clearFileFaults();

/// The events since the process began, or since the last call of this.
int fileEventsSince(bool restart = false);

/// While it lives, sees every call after it was made, with its result (0 or more for success, -1 for failure).
/// One at a time; it runs on the thread that made the call and must not itself write to a file.
class FileEventWatch {
public:
    explicit FileEventWatch(std::function<void(const FileEvent&, long result)> watcher);
    ~FileEventWatch();
    FileEventWatch(const FileEventWatch&) = delete;
    FileEventWatch& operator=(const FileEventWatch&) = delete;
};

/// One step run again and again in a second process that dies at its first, second, third ... event, until a run ends
/// by itself.
struct KillPoints {
    std::function<void()> prepare;          ///< Here, before each run: the files as they were.
    std::function<void()> meanwhile;        ///< Here, while the second process waits to begin.
    std::function<bool(int killAt)> run;    ///< There: calls dieAtFileEvent(killAt) where the points begin.
    std::function<void(bool ended)> check;  ///< Here, after each run; a restart of the program belongs here.
};

/// The number of points the process was killed at.
int runAtEachKillPoint(const KillPoints& points);

/// One step run again and again in a second process whose first, second, third ... event fails with `error`, until a
/// run meets no failure.
struct FailPoints {
    int error = 5;                  ///< EIO by default
    std::function<void()> prepare;  ///< Here, before each run.
    std::function<bool(int failAt, int error)>
        run;  ///< There: calls failAtFileEvent(failAt, error) where the points begin; answers what the step answered.
    std::function<void(int failAt, bool succeeded)> check;  ///< Here, after each run, with what the step answered.
};

/// The number of points at which a call failed; the points end with the first run that met no failure. Each run is a
/// second process, so that nothing the step keeps in memory carries from one run to the next.
int runAtEachFailPoint(const FailPoints& points);

}  // namespace test
