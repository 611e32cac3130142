/*
 * Lowers the soft limit on file size and restores the former limit and signal handler at the end.
 */
#include "tests/support/full_disk.h"

#include <csignal>

namespace test {

// By default SIGXFSZ would end the process; ignored, it lets the write fail with an error.
FullDisk::FullDisk(std::uint64_t largestFileSize) : formerHandler_(std::signal(SIGXFSZ, SIG_IGN))
{
    getrlimit(RLIMIT_FSIZE, &formerLimit_);
    const rlimit limit{largestFileSize, formerLimit_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk()
{
    setrlimit(RLIMIT_FSIZE, &formerLimit_);
    std::signal(SIGXFSZ, formerHandler_);
}

}  // namespace test
