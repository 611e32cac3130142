#include "platform/token/token_path.h"

#include <gtest/gtest.h>

namespace {

using Numbers = std::optional<std::vector<std::uint32_t>>;

Numbers numbers(std::initializer_list<std::uint32_t> list)
{
    return std::vector<std::uint32_t>(list);
}

TEST(TokenPath, IsRecognisedInSmallLettersAndReadAsNumbers)
{
    const struct {
        std::string_view path;
        bool isToken;
        Numbers read;
        std::optional<std::uint32_t> directory;
    } cases[] = {
        {"etoken:\\0001\\", true, numbers({1}), 1},
        {"etoken:\\12\\0002", true, numbers({12, 2}), 12},
        {"etoken:\\0001\\ca00/0001", true, numbers({1, 0xCA00, 1}), 1},
        {"ETOKEN:\\12\\0002", false, std::nullopt, std::nullopt},  // a folder, as the token library has it
        {"EToken:\\0001\\", false, std::nullopt, std::nullopt},
        {"a:\\keys\\etoken:\\7\\10", true, numbers({7, 0x10}), 7},
        {"etoken:\\0001\\keys", true, std::nullopt, 1},           // a name that is no number is nowhere on a token
        {"etoken:\\ab\\0001", true, std::nullopt, std::nullopt},  // the directory is decimal
        {"etoken:\\", true, std::nullopt, std::nullopt},
        {"etoken:/0001/", false, std::nullopt, std::nullopt},
        {"etoken\\0001\\", false, std::nullopt, std::nullopt},
        {"c:\\keys\\", false, std::nullopt, std::nullopt},
    };
    for (const auto& [path, isToken, read, directory] : cases) {
        EXPECT_EQ(platform::token::isTokenPath(path), isToken) << path;
        EXPECT_EQ(platform::token::tokenPathNumbers(path), read) << path;
        EXPECT_EQ(platform::token::tokenPathDirectory(path), directory) << path;
    }
    EXPECT_EQ(platform::token::pathOnToken("x\\etoken:\\0001\\"), "0001\\");
    EXPECT_EQ(platform::token::pathOnToken("ETOKEN:\\0001\\"), "");
    EXPECT_EQ(platform::token::tokenPath("0001"), "etoken:\\0001");
}

TEST(TokenPath, NamesNumbersInFourHexadecimalDigitsAtLeast)
{
    EXPECT_EQ(platform::token::numberedName(0x1), "0001");
    EXPECT_EQ(platform::token::numberedName(0xCA00), "CA00");
    EXPECT_EQ(platform::token::numberedName(0x12345), "12345");
    EXPECT_EQ(platform::token::tokenPathNumbers("etoken:\\0001\\" + platform::token::numberedName(0xCA00)),
              numbers({1, 0xCA00}));
}

}  // namespace
