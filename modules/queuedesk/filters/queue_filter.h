#pragma once

// A saved filter narrows a screen to some document types, and perhaps to one status (docs/formats/queue-screens.md).

#include "account/queue_row.h"
#include "contracts/screen_module.h"

#include <optional>
#include <span>

namespace queuedesk {

inline constexpr std::string_view kFilterColumn = "FILTER";

class QueueFilter {
public:
    explicit QueueFilter(std::string text);

    /// Nothing when that does not fit into a filter list.
    [[nodiscard]] static std::optional<QueueFilter> of(std::span<const int> types, std::optional<int> status);

    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] bool accepts(const account::QueueRow& row) const;

private:
    std::string text_;
    std::optional<account::QueueStatus> status_;
};

struct DocumentKind {
    int type = 0;
    std::string name;
};

/// The types that a filter of one side may name: even ones go to the bank, odd ones and all answers come from it.
[[nodiscard]] std::vector<DocumentKind> filterableTypes(contracts::Origin side);

}  // namespace queuedesk
