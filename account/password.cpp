#include "account/password.h"

#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/byte_order.h"
#include "platform/os/format_text.h"

#include <array>
#include <numeric>
#include <span>
#include <vector>

namespace account {
namespace {

constexpr std::string_view kDefaultKey = "quillwright";
constexpr std::uint8_t kCharacterMask = 0x5A;
constexpr std::uint8_t kFillerMask = 0xC3;

std::string scramblingKey()
{
    core::SimpleTask common;
    const std::string key =
        common.readFile(remakePath("DATA\\common.ini")) ? common.record("Start").asString("PasswordKey") : "";
    return key.empty() ? std::string(kDefaultKey) : key;
}

std::uint8_t keyByte(std::string_view key, std::size_t position)
{
    return key[(position - 1) % key.size()];
}

std::uint8_t checkByte(std::span<const std::uint8_t> block)
{
    return std::accumulate(block.begin() + 1, block.end(), 0U);
}

/// A last single digit is a high half. Empty when a character is no digit.
std::vector<std::uint8_t> bytesOfHex(std::string_view hex)
{
    std::string digits(hex);
    if (digits.size() % 2 != 0)
        digits += '0';
    const std::string bytes = platform::bytesOfHex(digits, platform::HexCase::Upper).value_or("");
    return {bytes.begin(), bytes.end()};
}

}  // namespace

std::optional<std::string> codePwd(std::string_view password)
{
    const std::size_t length = password.size();
    if (length > kLongestStoredPassword)
        return std::nullopt;
    if (length == 0)
        return "";

    const std::string key = scramblingKey();
    std::array<std::uint8_t, kLongestStoredPassword + 1> block{static_cast<std::uint8_t>(length)};
    for (std::size_t i = 1; i <= length; ++i)
        block[i] = (((static_cast<std::uint8_t>(password[i - 1]) ^ keyByte(key, i)) + length) ^ kCharacterMask) + i;
    for (std::size_t i = length + 1; i < block.size(); ++i)
        block[i] = ((block[i - length - 1] + i) ^ kFillerMask) + length;
    block[0] ^= checkByte(block);

    return platform::hexText(block, platform::HexCase::Upper);
}

std::string decodePwd(std::string_view stored)
{
    const std::vector<std::uint8_t> block = bytesOfHex(stored);
    if (block.empty())
        return {};
    const std::size_t length = block[0] ^ checkByte(block);
    if (length >= block.size())
        return {};

    const std::string key = scramblingKey();
    std::string password;
    for (std::size_t i = 1; i <= length; ++i)
        password += static_cast<char>((((block[i] - i) ^ kCharacterMask) - length) ^ keyByte(key, i));
    return password;
}

}  // namespace account
