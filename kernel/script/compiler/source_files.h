#pragma once

// How the compiler finds its files: the path file, the event map and the names in directives.

#include "kernel/script/script_engine.h"

#include <map>
#include <optional>
#include <vector>

namespace core {

/// A text file in cp866, whatever it was written in.
[[nodiscard]] std::optional<std::string> readSource(std::string_view path, SourceEncoding encoding);

/// The folders that a path file lists in lines such as "inc = one;two".
class SearchPaths {
public:
    enum class Kind { Includes, Sources, Libraries };

    explicit SearchPaths(std::string_view pathFileText);

    /// The name in the first folder that has it, or else as it stands.
    [[nodiscard]] std::string findAccessFile(std::string_view name, Kind kind) const;

    /// The file that a directive names: "name" as it stands, <name> searched for. Nothing when it is neither.
    [[nodiscard]] std::optional<std::string> getLexPath(std::string_view directiveText, Kind kind) const;

private:
    std::multimap<Kind, std::string> folders_;
};

/// The source file of each event.
using EventMap = std::map<std::string, std::string, std::less<>>;

/// Nothing when an event comes before the first file.
[[nodiscard]] std::optional<EventMap> parseEventMap(std::string_view text);

}  // namespace core
