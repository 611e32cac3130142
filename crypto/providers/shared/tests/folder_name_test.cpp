#include "crypto/providers/shared/folder_name.h"
#include "platform/os/encoding.h"

#include <gtest/gtest.h>

namespace providers {
namespace {

TEST(KeyFolderName, IsTheSurnameWithTheInitialsOfTheNextTwoWords)
{
    const struct {
        std::string_view owner, folder;
    } cases[] = {
        {"Иванов Иван Петрович", "ИвановИП"},         {"Иванов Иван", "Иванов"},   {"Иванов", "Иванов"},
        {"Иванов Иван Петрович Младший", "ИвановИП"}, {"Иванов Иван ", "ИвановИ"},  // the third word is empty, but the
                                                                                    // second has a blank after it
    };
    for (const auto& [owner, folder] : cases)
        EXPECT_EQ(platform::toUtf8(keyFolderName(platform::dosFromUtf8(owner))), folder) << owner;
}

}  // namespace
}  // namespace providers
