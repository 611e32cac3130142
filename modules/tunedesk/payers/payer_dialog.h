#pragma once

#include <string_view>

namespace tunedesk {

enum class PayerPages { Rouble, Currency };

/// The requisites and accounts of the organisations that the user acts for.
void editPayers(std::string_view title, PayerPages pages);

}  // namespace tunedesk
