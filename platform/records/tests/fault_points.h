#pragma once

// Kills a second process at a chosen write or sync of a file, to show what a power cut there would leave.

#include <functional>

namespace records::test {

/// For a second process: from now on it dies at the `count`th write, sync, truncation or deletion of a file, before
/// that call is made. SQLite's calls are caught as well as the process's own.
void dieAtFileEvent(int count);

/// The same, but that at the `count`th event it calls `pause` and then makes the call, as if the process had only
/// been slow there. `pause` must not write to a file.
void pauseAtFileEvent(int count, std::function<void()> pause);

/// One transaction run again and again in a second process that dies at its first, second, third ... write or sync,
/// until a run ends by itself.
struct KillPoints {
    std::function<void()> prepare;          ///< Here, before each run: the files as they were.
    std::function<void()> meanwhile;        ///< Here, while the second process waits to begin.
    std::function<bool(int killAt)> run;    ///< There: calls dieAtFileEvent(killAt) where the points begin.
    std::function<void(bool ended)> check;  ///< Here, after each run.
};

/// The number of points the process was killed at.
int runAtEachKillPoint(const KillPoints& points);

}  // namespace records::test
