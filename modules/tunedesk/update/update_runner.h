#pragma once

#include <functional>
#include <string_view>

namespace tunedesk {

/// Done: at least one script was found, and none failed to be read, whatever came of its commands. Failed: a script
/// could not be read or marked started, or none could run as the runner's lock could not be made; that was shown.
/// RunningElsewhere: another process runs the scripts of the data folder; this one ran none and has shown nothing.
enum class UpdateResult { NoScripts, Failed, Done, RunningElsewhere };

using ScriptStarted = std::function<void(std::string_view title)>;

/// Runs DATA\*.upg in the order of their names and deletes each, whatever came of it. Failures are shown.
/// A script that cannot be read stays, and so do those after it. A script is renamed before it runs, so that one which
/// a stop cut short is not run again: the next run tells of it and deletes it.
UpdateResult runUpdates(const ScriptStarted& started);

}  // namespace tunedesk
