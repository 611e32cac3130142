#pragma once

// The directory of the country's banks by their identification code: the dBASE table mfo.dat in the data folder,
// which the bank supplies.

#include <functional>
#include <string>
#include <string_view>

namespace account {

inline constexpr std::string_view kNationalBanksFile = "mfo.dat";

/// The folder of the directories that the bank supplies, as a stored path.
[[nodiscard]] std::string bankDirectoriesFolder();

struct NationalBankRow {
    std::string name;  ///< With the kind of the bank before it, unless the row gives none.
    std::string city;
    std::string account;  ///< The correspondent account.
    std::string code;
};

/// One row of the directory, whose fields `text` gives by their names.
[[nodiscard]] NationalBankRow nationalBankOf(const std::function<std::string(std::string_view field)>& text);

}  // namespace account
