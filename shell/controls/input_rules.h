#pragma once

#include "platform/os/encoding.h"

namespace controls {

enum class InputFormatType { frmInt = 0, frmLong = 1, frmMoney = 2, frmDate = 3, frmTime = 4, frmString = 5 };

/// What the value of a formatted field must satisfy. An empty bound is no bound.
struct InputRules {
    InputFormatType type = InputFormatType::frmString;
    bool checkEmpty = false;
    WinText minValue;
    WinText maxValue;

    /// The first complaint about a value as it is shown, whose data characters are `entry`; empty when it is valid.
    [[nodiscard]] WinText errorOf(std::string_view value, std::string_view entry) const;
};

/// A filter names classes of characters ("9" digits, "L" and "l" Latin, "R" and "r" Cyrillic, "Z" punctuation) and
/// lists further characters after a "$". An empty one admits everything. The character is cp1251.
[[nodiscard]] bool filterAdmits(const WinText& filter, char character);

}  // namespace controls
