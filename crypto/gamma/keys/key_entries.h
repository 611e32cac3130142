#pragma once

// The key operations of the settings dialog and of the runs. Folders are as stored: a token path, or a folder that
// may be relative to the installation. Names and passwords are cp1251.

#include "contracts/token_module.h"

#include <chrono>

namespace sealgamma {

struct MadeKey {
    int code = 0;  ///< the library's
    contracts::TokenKey key;
};

/// Nothing is shown.
[[nodiscard]] MadeKey makeKey(std::string_view pubDir, std::string_view secDir, const WinText& name,
                              const WinText& password, std::string_view created, std::string_view valid);

/// Without a secret folder only the public record is read. Nothing after a message.
[[nodiscard]] std::optional<contracts::TokenKey>
readKey(std::string_view pubDir, std::optional<std::string_view> secDir, const WinText& name, const WinText& password);

/// False after a message.
[[nodiscard]] bool changePassword(std::string_view secDir, const WinText& name, const WinText& oldPassword,
                                  const WinText& newPassword);

[[nodiscard]] int addPublicKey(std::string_view pubDir, const WinText& name, std::string_view recordFile);

/// The card as the settings dialog fills it.
[[nodiscard]] contracts::KeyCard cardOf(std::string_view dosName, const contracts::TokenKey& key);

/// The card's text, through the form data\uktcard.sds; NoForm after a message, and then the file is gone.
[[nodiscard]] contracts::CardResult writeCard(const contracts::KeyCard& card, const std::string& dataFile);

[[nodiscard]] contracts::CardResult printCard(const contracts::KeyCard& card);

/// A key made on that day is valid for so many years, to the same day of the month; one made on 29 February, to the
/// 28th when the last year has no 29th.
[[nodiscard]] contracts::KeyDates keyDates(std::chrono::year_month_day today, int yearsValid);

/// By the rules of DATA\ukt.ini.
[[nodiscard]] contracts::KeyDates keyDatesOfToday();

}  // namespace sealgamma
