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
constexpr const char* kSanitizerOptions = "ASAN_OPTIONS";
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
    // A program built with the address sanitizer wants its runtime first among the libraries; this one asks nothing
    // of the sanitizer and may come before it.
    const char* sanitizer = std::getenv(kSanitizerOptions);
    sanitizerOptions_ = sanitizer ? std::optional<std::string>(sanitizer) : std::nullopt;
    const std::string options = sanitizerOptions_.value_or("") + ":verify_asan_link_order=0";
    ::setenv(kSanitizerOptions, options.c_str(), 1);
}

ClockShift::~ClockShift()
{
    ::unsetenv(kPreload);
    ::unsetenv(kSignalVariable);
    if (sanitizerOptions_)
        ::setenv(kSanitizerOptions, sanitizerOptions_->c_str(), 1);
    else
        ::unsetenv(kSanitizerOptions);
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
