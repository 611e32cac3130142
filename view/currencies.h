#pragma once

// The currencies of DATA\curr.ini. Amounts are in the currency's smallest unit.

#include "kernel/data/values/system_object.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {
class Money;
}

namespace wxf {

struct ValInfo : core::SystemObject {
    std::string CodeNum;
    std::string NAME;
    std::string HEAD;         ///< the stem of the main unit's name, one word or two
    std::string TAIL;         ///< its endings for one, for two to four and for the rest: "a-b,c-d,e-f"
    std::string DETAIL;       ///< the same for the fractional unit
    std::string DETAIL_TAIL;  ///< its endings
    int WHAT = 0;             ///< the gender, for word_valut_mode
    int FRACT = 2;            ///< decimal places
};

/// Looks a currency up by its letter code. When there is none, the info has no names and two decimals.
bool getValCode(std::string_view codeISO, ValInfo& info);

/// The letter code of a numeric one, leading zeros aside; empty when there is none.
[[nodiscard]] std::string getValName(std::string_view codeNum);

/// The money picture for so many decimals; empty for "RUR", which takes the default picture.
[[nodiscard]] std::string_view getVFormat(int decimals, std::string_view codeISO);

/// An amount in the picture of its currency, without leading blanks. Without a currency, in the default one.
[[nodiscard]] std::string formatAmount(const core::Money& amount, std::optional<std::string_view> codeISO);

// The names of the units in the form that the amount requires.
[[nodiscard]] std::string makeValName(const ValInfo& info, const core::Money& amount);
[[nodiscard]] std::string makeValDetail(const ValInfo& info, const core::Money& amount);

/// The amount in words, with the fraction in digits.
[[nodiscard]] std::string makeValCurrency(const ValInfo& info, const core::Money& amount);

}  // namespace wxf
