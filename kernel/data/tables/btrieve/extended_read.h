#pragma once

// Filter 1 in the form that the record manager's extended reads (operations 36 and 37) take.

#include "kernel/data/tables/filters/condition.h"

#include <optional>
#include <string>
#include <vector>

namespace core {

/// The comparisons of a condition in the order of its tree (left, node, right), each with the connector of the junction
/// that follows it: "and" 1, "or" 2, 0 after the last. The record manager binds "and" closer than "or" and knows no
/// brackets, so it may let through more records than the condition accepts, never fewer, and the table tests each
/// record it gets. A comparison that the record manager cannot make as the table does (a variable field, a type whose
/// order it does not share) is left out of its run of "and"s; a run left empty lets every record through, and then
/// there is no descriptor at all.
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

    struct Term {
        const DAtom* comparison;
        Junction connector;
    };
    [[nodiscard]] const std::vector<Term>& terms() const { return terms_; }

private:
    explicit ExtendedDescriptor(std::vector<Term> terms) : terms_(std::move(terms)) {}

    std::vector<Term> terms_;
};

}  // namespace core
