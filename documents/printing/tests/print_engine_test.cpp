#include "documents/printing/engine/print_engine.h"

#include <gtest/gtest.h>

namespace docdesk {
namespace {

class Engine : public testing::Test {
protected:
    Engine()
    {
        engine.Start();
        engine.SetFontInformation({.name = "Courier New", .size = 12});  // ten characters an inch
        engine.SetLineHeightHook([](double) { return 0.25; });
    }

    TPrintObject2 engine{{.showProgress = false}};
};

TEST_F(Engine, BreaksThePageBeforeALineThatWouldNotFit)
{
    int heads = 0;
    engine.options().onNewPage = [&] { engine.NextLine(); };
    engine.options().afterNewPage = [&] { ++heads; };
    engine.SetAutoPaging(true);
    engine.SetMargins({0.2, 5, 0.25, 5});
    EXPECT_EQ(engine.GetLinesPerPage(), 4);
    EXPECT_EQ(engine.GetColumnsPerLine(), 80);
    for (const int left : {3, 2, 1, 4}) {
        engine.NextLine();
        EXPECT_EQ(engine.GetLinesLeft(), left);
    }
    EXPECT_EQ(engine.pages().GetCount(), 2);
    EXPECT_EQ(heads, 1);
}

TEST_F(Engine, DropsMarginsThatLeaveNoRoom)
{
    engine.SetMargins({5, 6, 5, 5});
    EXPECT_EQ(engine.GetRealPosX({.fromFarEdge = true}), 8.5);
    EXPECT_EQ(engine.GetRealPosY({.fromFarEdge = true}), 11);
}

TEST_F(Engine, KeepsTenFontsAndPositions)
{
    for (int i = 1; i <= 11; ++i) {
        engine.SaveCurrentFont();
        engine.SaveCurrentY();
        engine.SetFontInformation({.size = i});
        engine.SetYPosition(i);
    }
    for (const int expected : {11, 9, 8}) {
        engine.RestoreCurrentFont();
        engine.RestoreCurrentY();
        EXPECT_EQ(engine.CurrentFont().size, expected);
        EXPECT_EQ(engine.GetYPosition(), expected);
    }
}

}  // namespace
}  // namespace docdesk
