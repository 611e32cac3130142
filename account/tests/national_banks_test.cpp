#include "account/national_banks.h"

#include <gtest/gtest.h>

#include <map>

namespace account {
namespace {

TEST(NationalBanks, NamesABankWithItsKindWhenTheRowGivesOne)
{
    const struct {
        std::string_view kind, name, expected;
    } cases[] = {
        {"РКЦ", "ТАМБОВ", "РКЦ ТАМБОВ"},
        {"", "СБЕРБАНК", "СБЕРБАНК"},
    };
    for (const auto& [kind, name, expected] : cases) {
        const std::map<std::string_view, std::string> row{{"PRIZN", std::string(kind)},
                                                          {"BANK", std::string(name)},
                                                          {"CITY", "Г.ТАМБОВ"},
                                                          {"NEW_KS", "30101810000000000649"},
                                                          {"MFO_NEW", "046850649"}};
        const NationalBankRow bank = nationalBankOf([&row](std::string_view field) { return row.at(field); });
        EXPECT_EQ(bank.name, expected) << kind;
        EXPECT_EQ(bank.city, "Г.ТАМБОВ");
        EXPECT_EQ(bank.account, "30101810000000000649");
        EXPECT_EQ(bank.code, "046850649");
    }
}

}  // namespace
}  // namespace account
