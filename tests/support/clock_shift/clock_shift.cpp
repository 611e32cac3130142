#include "tests/support/clock_shift/clock_shift.h"

#include "tests/support/folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace test {
namespace {

constexpr const char* kPreload = "LD_PRELOAD";
// Shared with shifted_clock.cpp.
constexpr const char* kSignalVariable = "FRONTDESK_TEST_CLOCK_JUMP";

}  // namespace

ClockShift::ClockShift()
{
    char pattern[] = "/tmp/clock-shift-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        throw std::runtime_error("no folder for the clock's signal");
    folder_ = pattern;
    signal_ = folder_ + "/jump";
    const std::string library = binPath("clock_shift.so");
    if (!std::filesystem::is_regular_file(library))
        throw std::runtime_error(library + " is not built");
    ::setenv(kPreload, library.c_str(), 1);
    ::setenv(kSignalVariable, signal_.c_str(), 1);
}

ClockShift::~ClockShift()
{
    ::unsetenv(kPreload);
    ::unsetenv(kSignalVariable);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void ClockShift::jump(std::chrono::seconds by) const
{
    // Whole or not at all: the program may look while the file is written.
    const std::string written = signal_ + ".new";
    std::ofstream(written) << by.count() << '\n';
    std::filesystem::rename(written, signal_);
}

}  // namespace test
