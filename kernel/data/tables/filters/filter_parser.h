#pragma once

// Conditions as text, such as `STAT == 1 && (TYPE == 5 || TYPE == %KIND%)`; see docs/formats/filter-expressions.md.

#include "kernel/data/tables/filters/condition.h"
#include "kernel/data/tables/table_status.h"

#include <vector>

namespace core {

/// One value per %name%, titled with that name. Assigning to it changes every condition that uses it.
using FilterParameters = std::vector<std::shared_ptr<DField>>;

/// Null for an empty text and for a wrong one; getFilterStatus() tells them apart. Without `resetParameters` the
/// condition shares the parameters of the texts before it.
[[nodiscard]] Condition setFilterExpr(std::string_view text, DTable& table, bool resetParameters = true);

[[nodiscard]] TableStatus getFilterStatus();
[[nodiscard]] const FilterParameters& getFilterParamList();

}  // namespace core
