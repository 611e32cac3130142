#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tunedesk {

struct Currency {
    std::string letters;
    std::string number;  ///< Three digits, as an account holds them.
    std::string name;
};

using Currencies = std::vector<Currency>;

/// Those of DATA\curr.ini, in its order.
[[nodiscard]] Currencies readCurrencies();

/// The three digits of an account that name its currency; empty when it is too short to have them.
[[nodiscard]] std::string currencyNumberOf(std::string_view account);

/// Null when it is none of these.
[[nodiscard]] const Currency* currencyOf(std::string_view account, const Currencies& currencies);

}  // namespace tunedesk
