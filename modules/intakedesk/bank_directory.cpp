/*
 * Loads the table of national banks into a map from bank code to ready-made details, and copies
 * those details into records that carry a known code. The caller's key list decides under which
 * names the details are stored, so fill() needs no knowledge of the table. After read() the table
 * is closed and lookups touch memory alone.
 */
#include "modules/intakedesk/bank_directory.h"

#include "account/national_banks.h"
#include "kernel/data/io/share.h"
#include "kernel/data/tables/dbase/dbf_table.h"
#include "kernel/data/text/text.h"
#include "platform/os/split_text.h"

namespace intakedesk {
namespace {

// The order is that of the names in the caller's list.
enum Key { kCode, kAccount, kName, kCity, kKeyCount };

std::vector<std::string> splitKeys(std::string_view text)
{
    std::vector<std::string> keys;
    for (const auto key : platform::splitText(text, ','))
        keys.push_back(core::stripLeft(core::stripRight(std::string(key))));
    // Pads or cuts to four, so indexing by Key is valid: "BIC,ACC" gives two names and two empty
    // ones.
    keys.resize(kKeyCount);
    return keys;
}

std::string textOf(const core::DTable& table, std::string_view name)
{
    const core::DField* field = table.hasField(name);
    return field ? core::stripRight(field->asString()) : "";
}

core::SimpleRecord detailsOf(const account::NationalBankRow& bank, const std::vector<std::string>& keys)
{
    core::SimpleRecord details{{keys[kName], bank.name}};
    details.add(keys[kCity], bank.city);
    details.add(keys[kAccount], bank.account);
    return details;
}

}  // namespace

std::optional<BankDirectory> BankDirectory::read(std::string_view keys)
{
    const std::vector<std::string> names = splitKeys(keys);
    BankDirectory directory;
    // An empty directory is a success, unlike the nullopt below; with no details in it, fill()
    // changes nothing.
    if (names[kCode].empty() || names[kAccount].empty())
        return directory;

    core::DBFTable table("__BANK_BIC__", core::OpenFlags::ReadOnly, account::kNationalBanksFile,
                         account::bankDirectoriesFolder(), core::getShareMode());
    if (!table.isOpened())
        return std::nullopt;

    // One pass serves the whole import, and needs no index file.
    directory.codeKey_ = names[kCode];
    for (bool found = table.getFirst(); found; found = table.getNext()) {
        const account::NationalBankRow bank =
            account::nationalBankOf([&table](std::string_view field) { return textOf(table, field); });
        // emplace() keeps the first row when a code occurs twice.
        directory.details_.emplace(bank.code, detailsOf(bank, names));
    }
    // Without this a row with a blank code would lend its details to records that have no code.
    directory.details_.erase("");
    return directory;
}

void BankDirectory::fill(core::SimpleRecord& record) const
{
    const auto bank = details_.find(record.asString(codeKey_));
    if (bank == details_.end())
        return;
    for (const auto& [key, value] : bank->second) {
        // Details whose key the caller left out are stored under an empty name and skipped here.
        if (!key.empty())
            record.add(key, value);
    }
}

}  // namespace intakedesk
