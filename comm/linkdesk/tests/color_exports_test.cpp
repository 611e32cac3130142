// Scripts ask for the document lists' colours of whichever library they were given, docdesk's or linkdesk's.

#include "contracts/document_lists.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorExports, BothLibrariesMakeTheSameColoursByName)
{
    for (const std::string_view library :
         {std::string_view(contracts::kSessionLibrary), contracts::kDocumentsLibrary}) {
        auto* makeRgb = core::getFunction(library, contracts::kMakeRgb);
        auto* dosToRgb = core::getFunction(library, contracts::kDosToRgb);
        // A missing export ends the test here, because the checks below call through both
        // pointers.
        ASSERT_TRUE(makeRgb && dosToRgb) << library;
        // The first argument lands in the lowest byte, so 0x12, 0x34, 0x56 come back as 0x563412.
        EXPECT_EQ(makeRgb(0x12, 0x34, 0x56), 0x563412U) << library;
        // 0x112 keeps 0x12 and -1 keeps 0xFF, so neither spills into the byte of its neighbour.
        EXPECT_EQ(makeRgb(0x112, -1, 0), 0x00FF12U) << library << ": each part keeps its low byte";
        EXPECT_EQ(dosToRgb(1), 0x800000U) << library;
        EXPECT_EQ(dosToRgb(15), 0xFFFFFFU) << library;
        EXPECT_EQ(dosToRgb(16), 0U) << library << ": black for no colour of the sixteen";
    }
}

}  // namespace
