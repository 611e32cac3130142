#pragma once

#include "tests/support/folders.h"

#include <string>
#include <string_view>

namespace test {

/// While it lives, a shell script of that name is the first such program on the PATH:
///
///     const ProgramOnPath opener("xdg-open", "exit 3");
class ProgramOnPath {
public:
    ProgramOnPath(std::string_view name, std::string_view script);
    ~ProgramOnPath();
    ProgramOnPath(const ProgramOnPath&) = delete;
    ProgramOnPath& operator=(const ProgramOnPath&) = delete;

private:
    TempFolder folder_;
    std::string previousPath_;
};

}  // namespace test
