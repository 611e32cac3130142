#include "modules/intakedesk/bank_directory.h"

#include "account/user.h"
#include "kernel/data/io/share.h"
#include "kernel/data/tables/dbase/dbf_table.h"
#include "kernel/data/text/text.h"

#include <ranges>

namespace intakedesk {
namespace {

enum Key { kCode, kAccount, kName, kCity, kKeyCount };

std::vector<std::string> splitKeys(std::string_view text)
{
    std::vector<std::string> keys;
    for (const auto key : std::views::split(text, ','))
        keys.push_back(core::stripLeft(core::stripRight({key.begin(), key.end()})));
    keys.resize(kKeyCount);
    return keys;
}

std::string textOf(const core::DTable& table, std::string_view name)
{
    const core::DField* field = table.hasField(name);
    return field ? core::stripRight(field->asString()) : "";
}

core::SimpleRecord detailsOf(const core::DTable& bank, const std::vector<std::string>& keys)
{
    const std::string kind = textOf(bank, "PRIZN");
    core::SimpleRecord details{{keys[kName], (kind.empty() ? "" : kind + ' ') + textOf(bank, "BANK")}};
    details.add(keys[kCity], textOf(bank, "CITY"));
    details.add(keys[kAccount], textOf(bank, "NEW_KS"));
    return details;
}

}  // namespace

std::optional<BankDirectory> BankDirectory::read(std::string_view keys)
{
    const std::vector<std::string> names = splitKeys(keys);
    BankDirectory directory;
    if (names[kCode].empty() || names[kAccount].empty())
        return directory;

    core::DBFTable table("__BANK_BIC__", core::OpenFlags::ReadOnly, "mfo.dat", account::remakePath("data\\"),
                         core::getShareMode());
    if (!table.isOpened())
        return std::nullopt;

    // One pass serves the whole import, and needs no index file.
    directory.codeKey_ = names[kCode];
    for (bool found = table.getFirst(); found; found = table.getNext())
        directory.details_.emplace(textOf(table, "MFO_NEW"), detailsOf(table, names));
    directory.details_.erase("");
    return directory;
}

void BankDirectory::fill(core::SimpleRecord& record) const
{
    const auto bank = details_.find(record.asString(codeKey_));
    if (bank == details_.end())
        return;
    for (const auto& [key, value] : bank->second) {
        if (!key.empty())
            record.add(key, value);
    }
}

}  // namespace intakedesk
