#include "kernel/data/values/stored_form.h"

#include "kernel/data/values/characters.h"
#include "kernel/data/values/date.h"
#include "kernel/data/values/money.h"
#include "kernel/data/values/time_of_day.h"
#include "platform/os/byte_order.h"

#include <algorithm>

namespace core::detail {
namespace {

template <std::size_t Size>
std::string bytesOf(const std::array<char, Size>& stored)
{
    return {stored.begin(), stored.end()};
}

std::string blankPadded(std::string_view text, std::size_t size)
{
    std::string padded(text);
    padded.resize(size, ' ');
    return padded;
}

std::optional<std::string> storedMoney(std::string_view text)
{
    const Money amount(text);
    // Parsing has dropped the leading digits, and what is left may well fit.
    if (amount.overflowed()) {
        MoneyException(MoneyError::ConversionOverflow);
        return std::nullopt;
    }
    const auto stored = amount._getData();
    return stored ? std::optional(bytesOf(*stored)) : std::nullopt;
}

std::string wideMoneyText(std::string_view stored)
{
    Money amount;
    amount.setWideData(stored);
    return amount._mtosp();
}

// A dBASE date is stored as YYYYMMDD and always reads as DD.MM.YYYY, whatever the date style.

std::string dbfDateText(std::string_view stored)
{
    if (stored.empty())
        return {};
    const std::string date = blankPadded(stored, 8);
    return date.substr(6, 2) + '.' + date.substr(4, 2) + '.' + date.substr(0, 4);
}

std::string storedDbfDate(std::string_view text)
{
    const std::string date = blankPadded(text, 10);
    return date.substr(6, 4) + date.substr(3, 2) + date.substr(0, 2);
}

}  // namespace

std::string textForm(FieldTypeCode type, std::string_view stored)
{
    const std::string_view text = untilZero(stored);
    switch (type) {
    case FT_SHORT:
    case FT_LONG:
    case FT_BYTE:
        return std::to_string(storedInteger(type, stored));
    case FT_STRING:
    case FT_BLOCK:
        return std::string(text);
    case FT_MONEY:
        return storedAs<Money>(stored)._mtosp();
    case FT_MONEY20:
        return wideMoneyText(stored);
    case FT_DATE:
        return storedAs<OdbDate>(stored)._dtos();
    case FT_TIME:
        return storedAs<OdbTime>(stored)._ttos();
    case FT_FLOAT:
        return "0";
    case FT_DBF_CHAR:
        return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
    case FT_DBF_NUMERIC:
        return std::string(text.substr(std::min(text.find_first_not_of(' '), text.size())));
    case FT_DBF_DATE:
        return dbfDateText(text);
    }
    return {};
}

std::optional<std::string> storedForm(FieldTypeCode type, int size, std::string_view text)
{
    if (type != FT_BLOCK)
        text = untilZero(text);
    switch (type) {
    case FT_SHORT:
    case FT_LONG:
    case FT_BYTE:
        return platform::littleEndian(leadingNumber(text), defaultFieldSize(type));
    case FT_STRING:
    case FT_BLOCK:
        return std::string(text);
    case FT_MONEY:
        return storedMoney(text);
    case FT_MONEY20:
        return bytesOf(Money(text).getWideData());
    case FT_DATE:
        return OdbDate(text)._getData();
    case FT_TIME:
        return OdbTime(text)._getData();
    case FT_DBF_CHAR:
        return blankPadded(text, size);
    case FT_DBF_NUMERIC:
        return std::string(std::max(size - static_cast<int>(text.size()), 0), ' ').append(text);
    case FT_DBF_DATE:
        return storedDbfDate(text);
    case FT_FLOAT:
        break;
    }
    return std::nullopt;
}

std::string emptyStoredForm(FieldTypeCode type)
{
    const bool parsesEmptyText = type == FT_MONEY || type == FT_MONEY20 || type == FT_TIME;
    return parsesEmptyText ? *storedForm(type, defaultFieldSize(type), {}) : std::string();
}

std::int32_t storedInteger(FieldTypeCode type, std::string_view stored)
{
    const int size = defaultFieldSize(type);
    const std::uint32_t bits = platform::getLittleEndian(stored, 0, std::min<std::size_t>(size, stored.size()));
    const int unusedBits = 32 - 8 * size;
    return static_cast<std::int32_t>(bits << unusedBits) >> unusedBits;
}

}  // namespace core::detail
