/*
 * Reads the currency table and finds an account's currency by three of its digits. The digits are
 * compared as text, so both sides need the same three-character form.
 */
#include "modules/tunedesk/payers/currencies.h"

#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"
#include "modules/tunedesk/common/settings.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace tunedesk {
namespace {

constexpr std::size_t kNumberOffset = 5;
constexpr std::size_t kNumberLength = 3;

}  // namespace

Currencies readCurrencies()
{
    const core::SimpleTask file = core::readTask(account::remakePath("data\\curr.ini"));
    Currencies currencies;
    for (const core::SimpleRecord& record : file.section("Currency")) {
        // The padding makes a CodeNum of 36 into 036, which is how an account would spell it.
        currencies.push_back(
            {record.asString("CodeISO"), formatText("%03d", record.asInt("CodeNum")), record.asString("NAME")});
    }
    return currencies;
}

// Takes the sixth to eighth characters: 40702840100000000001 gives 840. Seven characters or fewer
// give an empty text.
std::string currencyNumberOf(std::string_view account)
{
    return account.size() < kNumberOffset + kNumberLength ? ""
                                                          : std::string(account.substr(kNumberOffset, kNumberLength));
}

// The result points into currencies, so it is valid only while that vector lives unchanged.
const Currency* currencyOf(std::string_view account, const Currencies& currencies)
{
    const auto found = std::ranges::find(currencies, currencyNumberOf(account), &Currency::number);
    return found == currencies.end() ? nullptr : &*found;
}

}  // namespace tunedesk
