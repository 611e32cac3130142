#pragma once

// Filter 1 in the form that the record manager's extended reads (operations 36 and 37) take.

#include "kernel/data/tables/filters/condition.h"

#include <optional>
#include <string>
#include <vector>

namespace core {

/// Comparisons of fixed fields with constants, joined all by "and" or all by "or", which the record manager evaluates
/// alike in whatever order it takes them. A condition that needs more (brackets, a variable field, a type whose order
/// the record manager does not share) is said only in part: the descriptor then lets through more records than the
/// condition accepts, never fewer, and the table tests each record it gets.
class ExtendedDescriptor {
public:
    static constexpr int kMaxRejected = 4096;
    static constexpr int kHeaderLength = 8;  ///< Of a reply: record count, record length, position.

    enum class Junction : std::uint8_t { Last = 0, And = 1, Or = 2 };

    /// Nothing when the record manager can test no part of the condition.
    [[nodiscard]] static std::optional<ExtendedDescriptor> describe(const DAtom& condition);

    /// 16 + 7 for each comparison + the sizes of the compared fields.
    [[nodiscard]] int size() const;

    /// With the constants as they are now, asking for one record of at most `recordLength` bytes.
    [[nodiscard]] std::string bytes(int recordLength) const;

    [[nodiscard]] Junction junction() const { return junction_; }
    [[nodiscard]] const std::vector<const DAtom*>& comparisons() const { return comparisons_; }

private:
    ExtendedDescriptor(std::vector<const DAtom*> comparisons, Junction junction)
        : comparisons_(std::move(comparisons)), junction_(junction)
    {}

    std::vector<const DAtom*> comparisons_;
    Junction junction_;
};

}  // namespace core
