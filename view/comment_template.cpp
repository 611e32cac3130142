#include "kernel/data/taskfile/simple_section.h"
#include "kernel/data/values/money.h"
#include "platform/os/encoding.h"
#include "view/currencies.h"
#include "view/field_references.h"
#include "view/scanning.h"

namespace wxf {
namespace {

std::string withoutTaxNumber(std::string_view name)
{
    if (skip(name, "ИНН"_dos)) {
        skip(name, " ");
        skipAnyOf(name, "0123456789");
        skip(name, " ");
    }
    return std::string(name);
}

std::string expandGroup(const core::SimpleSection& section, const core::SimpleRecord& record, std::string_view group)
{
    if (group == "_REC_CNT_")
        return std::to_string(section.getCount());

    const bool isSum = skip(group, "+");
    const std::string_view field = takeUntil(group, '/');
    if (!isSum)
        return withoutTaxNumber(record.asString(field));

    core::Money sum;
    for (const core::SimpleRecord& addend : section)
        sum += addend.asMoney(field);
    const std::string_view currencyField = group;
    return currencyField.empty() ? formatAmount(sum, std::nullopt) : formatAmount(sum, record.asString(currencyField));
}

}  // namespace

std::string makeComm(core::SimpleSection& section, core::SimpleRecord& record, std::string_view pattern)
{
    std::string comment;
    while (!pattern.empty()) {
        comment += takeUntil(pattern, '#');
        comment += expandGroup(section, record, takeUntil(pattern, '#'));
    }
    return comment;
}

}  // namespace wxf
