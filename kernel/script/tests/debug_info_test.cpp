/*
 * Checks that the line table can be searched by line and by address, and that breakpoints switch
 * on and off.
 */
#include "kernel/script/runtime/debug_info.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(DebugInfo, MapsLinesToAddressesAndBack)
{
    DebugInfo info;
    info.add(1, 0);
    info.add(1, 4);
    info.add(3, 10);
    info.setSource(2);
    info.add(5, 20);

    EXPECT_EQ(info.getLine(1), 2);
    EXPECT_FALSE(info.getLine(3));
    EXPECT_EQ(DebugInfo::getSrc(info.findAddrLine(20)), 2);
    EXPECT_EQ(DebugInfo::getRealLine(info.findAddrLine(20)), 4);
    EXPECT_EQ(info.findLineAddr(2, 4), 20);
    EXPECT_EQ(info.findLineAddr(0, 1), DebugInfo::kNotFound);

    info.findFirst(15, 1);
    EXPECT_EQ(info.hasAddress(0), DebugInfo::kNotFound) << "the cursor has passed it";
    EXPECT_EQ(info.hasAddress(10), 1);
    info.findFirst(0, -1);
    EXPECT_EQ(info.hasAddress(0), 0);
}

TEST(DebugInfo, TogglesBreakPoints)
{
    DebugInfo info;
    info.setPoint(7);
    info.setPoint(9);
    // Setting 7 again removes it, and 9 moves down to index 0.
    info.setPoint(7);
    EXPECT_EQ(info.findPoint(7), DebugInfo::kNotFound);
    EXPECT_EQ(info.findPoint(9), 0);
}

}  // namespace
}  // namespace core
