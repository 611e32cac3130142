#pragma once

// The most memory that the program's own allocations held at once, counted through operator new and delete, which
// this test program replaces: the way to see that a file is worked on in pieces rather than held whole.

#include <cstddef>

namespace test {

class HeapPeak {
public:
    HeapPeak();

    /// The most that was held at once since construction, beyond what was held then.
    [[nodiscard]] std::size_t bytes() const;

private:
    std::size_t base_;
};

}  // namespace test
