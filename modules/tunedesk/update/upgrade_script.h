#pragma once

// The language of update scripts (docs/formats/update-script.md).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunedesk {

enum class Action {
    BeginUsers,
    EndUsers,
    RunProgram,
    Copy,
    Delete,
    MergeSections,
    SubtractSections,
    EmptySections,
    MergeTable,
    SubtractTable,
};

struct SectionKey {
    std::string section;
    std::string key;  ///< Empty for a section that is to be emptied.
};

/// File words are as they were written, macros included.
struct UpdateCommand {
    Action action = Action::BeginUsers;
    std::string object;
    std::string operand;
    std::vector<SectionKey> sections;
    std::string field;
};

struct ScriptPosition {
    int line = 1;
    int column = 0;
};

struct UpgradeScript {
    std::optional<std::string> title;     ///< Nothing when the header is wrong.
    std::vector<UpdateCommand> commands;  ///< Those before the error.
    std::optional<ScriptPosition> error;
};

[[nodiscard]] UpgradeScript parseUpgradeScript(std::string_view text);

[[nodiscard]] std::string expandMacros(std::string_view word, std::string_view dataFolder, std::string_view userFolder);

}  // namespace tunedesk
