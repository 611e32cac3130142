#include "contracts/touch_memory_driver.h"
#include "platform/os/export_guard.h"
#include "tests/support/touch_memory/simulated_board.h"

#include <gmock/gmock.h>

#include <array>
#include <stdexcept>

extern "C" const contracts::TmDriverTable* TM_LOAD();
extern "C" int BlockMemI(bool flag, std::uint16_t address, std::uint16_t length);

namespace {

using contracts::kTmFailed;
using contracts::kTmOk;
using testing::ElementsAre;
using Frame = test::SimulatedBoard::Frame;

class TmReader : public testing::Test {
protected:
    TmReader()
    {
        driver.WSetPort(0);
        reader.key = {"KEY-0001", {}};
    }

    const contracts::TmDriverTable& driver = *TM_LOAD();
    test::SimulatedBoard reader;
    std::array<std::uint8_t, 4> word{};
};

TEST_F(TmReader, SendsTheBoardsFrames)
{
    std::array<std::uint8_t, 8> keyNumber{};
    std::array<std::uint8_t, 32> page{};
    EXPECT_EQ(driver.GetNumBIOS(word), kTmOk);
    EXPECT_EQ(driver.GetNumIdE(keyNumber), kTmOk);
    EXPECT_EQ(driver.ReadMemE(page, 0x0102), kTmOk);
    EXPECT_EQ(driver.WriteMemI(Frame{200, 100}, 0x0304), kTmOk);
    EXPECT_EQ(BlockMemI(true, 0x0102, 0x0304), kTmOk);

    EXPECT_THAT(word, ElementsAre(1, 2, 0x12, 0x34));
    EXPECT_EQ(std::string(keyNumber.begin(), keyNumber.end()), "KEY-0001");
    EXPECT_THAT(reader.requests, ElementsAre(Frame{27, 0, 27}, Frame{27, 3, 30}, Frame{27, 5, 2, 1, 32, 67},
                                             Frame{27, 6, 4, 3, 2, 200, 100, 86}, Frame{27, 8, 1, 2, 1, 4, 3, 46}));
}

TEST_F(TmReader, KeepsTheTwoMemoriesApart)
{
    ASSERT_EQ(driver.WriteMemI(Frame{1, 2, 3, 4}, 10), kTmOk);
    ASSERT_EQ(driver.WriteMemE(Frame{5, 6, 7, 8}, 10), kTmOk);

    ASSERT_EQ(driver.ReadMemI(word, 11), kTmOk);
    EXPECT_THAT(word, ElementsAre(2, 3, 4, 0));
    ASSERT_EQ(driver.ReadMemE(word, 10), kTmOk);
    EXPECT_THAT(word, ElementsAre(5, 6, 7, 8));
}

TEST_F(TmReader, RefusesBadAnswers)
{
    const std::function<void(Frame&)> faults[] = {
        [](Frame& answer) { answer[0] = 26; },
        [](Frame& answer) { answer[1] = 0xFF; },
        [](Frame& answer) { ++answer.back(); },
    };
    reader.board.memory = "abcd";
    for (const auto& fault : faults) {
        reader.spoilAnswer = fault;
        EXPECT_EQ(driver.ReadMemI(word, 0), kTmFailed);
        EXPECT_EQ(driver.WriteMemE(word, 0), kTmFailed);
    }
    EXPECT_THAT(word, ElementsAre('a', 'b', 'c', 'd')) << "what came before the bad checksum stays";

    reader.spoilAnswer = [](Frame& answer) { answer[2] = 8; };
    EXPECT_EQ(BlockMemI(false, 0, 1), kTmFailed);
}

TEST_F(TmReader, RefusesCountsThatOneByteCannotCarry)
{
    Frame tooLong(256);
    EXPECT_EQ(driver.ReadMemI(tooLong, 0), kTmFailed);
    EXPECT_EQ(driver.WriteMemI({}, 0), kTmFailed);
    EXPECT_TRUE(reader.requests.empty());
}

TEST_F(TmReader, TimesOutUntilTheBoardsPortIsChosen)
{
    reader.base = 0x35E;
    EXPECT_EQ(driver.GetNumBIOS(word), kTmFailed);

    EXPECT_THAT(driver.info->portNames, ElementsAre("31Eh", "33Eh", "35Eh"));
    for (const int index : {2, 3, -1}) {
        driver.WSetPort(index);
        EXPECT_EQ(driver.GetNumBIOS(word), kTmOk) << index;
    }
}

// The ports belong to the machine, which may fail in ways of its own: each call fails alone and is told, and the
// next one reads the board again.
TEST_F(TmReader, WhatThePortsThrowFailsOnlyTheCallInsideTheDriver)
{
    std::vector<std::string> told;
    platform::setExportFailureTeller([&told](std::string_view text) { told.emplace_back(text); });
    reader.spoilAnswer = [](Frame&) { throw std::runtime_error("port gone"); };
    std::array<std::uint8_t, 8> keyNumber{};
    const std::function<int()> calls[] = {
        [&] { return driver.GetNumBIOS(word); },  [&] { return driver.GetNumIdE(keyNumber); },
        [&] { return driver.ReadMemE(word, 0); }, [&] { return driver.WriteMemI(word, 0); },
        [&] { return BlockMemI(false, 0, 1); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(call(), kTmFailed);
    EXPECT_EQ(told, std::vector<std::string>(std::size(calls), "port gone"));

    reader.spoilAnswer = nullptr;
    EXPECT_EQ(driver.GetNumBIOS(word), kTmOk);
    EXPECT_THAT(word, ElementsAre(1, 2, 0x12, 0x34));
    platform::setExportFailureTeller(nullptr);
}

}  // namespace
