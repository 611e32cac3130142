#pragma once

#include <cstdint>

#include <sys/resource.h>

namespace test {

/// While it lives, no file of this process can be written beyond a size: the write comes up short, as on a full disk.
/// That may include the test's own output, so keep the scope small and check the results after it.
class FullDisk {
public:
    explicit FullDisk(std::uint64_t largestFileSize = 0);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit formerLimit_{};
    void (*formerHandler_)(int);
};

}  // namespace test
