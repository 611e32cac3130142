#pragma once

// The "+" and "-" commands, with their file words already turned into paths. Each shows its own failure.

namespace tunedesk {

struct UpdateCommand;

/// What the target of a command on task files stands for.
enum class Target { File, OpenSettings };

/// Writes the target at once, or changes nothing. The source is only read.
[[nodiscard]] bool changeSections(const UpdateCommand& command, Target target);

/// After a failure the rows that were changed already are put back.
[[nodiscard]] bool changeTable(const UpdateCommand& command);

}  // namespace tunedesk
