/*
 * Writes an executable script into a temporary folder and puts that folder ahead of the former
 * PATH.
 */
#include "tests/support/program_on_path.h"

#include <cstdlib>
#include <filesystem>

namespace test {

ProgramOnPath::ProgramOnPath(std::string_view name, std::string_view script)
    : previousPath_(std::getenv("PATH") ? std::getenv("PATH") : "")
{
    const std::string program = folder_.write(name, "#!/bin/sh\n" + std::string(script) + "\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    setenv("PATH", (folder_.path() + ":" + previousPath_).c_str(), true);
}

ProgramOnPath::~ProgramOnPath()
{
    // This runs before folder_ is destroyed, so PATH stops naming the folder before it is removed.
    setenv("PATH", previousPath_.c_str(), true);
}

}  // namespace test
