#include "kernel/data/tables/record/record_buffer.h"

#include <gmock/gmock.h>

namespace core {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

constexpr int kTail = -1;

bool layOut(FTABLE& buffer, std::initializer_list<int> lengths)
{
    std::vector<std::unique_ptr<FFIELD>> descriptors;
    for (const int length : lengths) {
        if (length == kTail)
            descriptors.push_back(std::make_unique<FFIELDvar>(32, buffer));
        else
            descriptors.push_back(std::make_unique<FFIELD>(FT_BLOCK, length, buffer));
    }
    return buffer.insert(std::move(descriptors));
}

class RecordBuffer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(layOut(buffer, {4, 10, kTail})); }
    FFIELDvar& tail() { return *buffer.getTail(); }

    std::optional<std::string> item(int number)
    {
        const auto data = tail().getData(number);
        return data ? std::optional(std::string(data->begin(), data->end())) : std::nullopt;
    }

    FTABLE buffer;
};

TEST_F(RecordBuffer, LaysFieldsBackToBack)
{
    EXPECT_EQ(buffer.getLenRec(), 16);
    EXPECT_EQ(buffer.getLenBuf(), 46);
    EXPECT_EQ(buffer.getRealLen(), 18);
    EXPECT_EQ(tail().getOffset(), 14);

    FTABLE other;
    EXPECT_FALSE(layOut(other, {4091}));
    EXPECT_FALSE(layOut(other, {kTail, 4}));
}

TEST_F(RecordBuffer, KeepsNumberedItemsInTheTail)
{
    tail().setData("abc", 5);
    EXPECT_EQ(buffer.recordImage().substr(14, tail().getLen()), "\5\0\5\0abc\0\0"s);

    tail().setData("", 6);
    tail().setData("xyz", 5);
    EXPECT_THAT(tail().itemNumbers(), ElementsAre(5, 6));
    tail().setData("longer", 5);
    tail().setData(std::string(5000, 'x'), 5);
    EXPECT_THAT(tail().itemNumbers(), ElementsAre(6, 5));
    EXPECT_EQ(item(5), "longer");
    EXPECT_EQ(item(6), "");

    tail().delData(6);
    EXPECT_EQ(item(6), std::nullopt);
    EXPECT_EQ(tail().getLen(), 12);
}

TEST_F(RecordBuffer, GrowsInLargeSteps)
{
    tail().setData(std::string(14, 'a'), 1);
    tail().setData(std::string(20, 'b'), 2);
    EXPECT_EQ(buffer.getLenBuf(), 46 + 512);
    EXPECT_EQ(item(1), std::string(14, 'a'));
}

TEST_F(RecordBuffer, CutsATailToTheBytesThatArrived)
{
    tail().setData("abc", 1);
    tail().setData("12345678", 2);
    EXPECT_EQ(tail().fixDataLen(16), 16);
    EXPECT_EQ(item(2), "123");
    EXPECT_EQ(tail().fixDataLen(10), 9);
    EXPECT_THAT(tail().itemNumbers(), ElementsAre(1));

    EXPECT_EQ(FFIELDvar::calcDataLen("\3\0\1\0a\x10\0\2\0cut"s), 7);
}

TEST_F(RecordBuffer, ALentImageIsUsedInPlaceAndNeverOutgrown)
{
    tail().setData("old", 1);
    std::string image(buffer.recordImage());
    tail().setData("current", 1);

    buffer.relinkBuffer(image);
    tail().setData("too long", 1);
    buffer.atFields(0)->setData("ab", 0);
    EXPECT_EQ(item(1), "old");
    buffer.resetBuffer();
    EXPECT_EQ(item(1), "current");
    EXPECT_TRUE(image.starts_with("ab"));
}

}  // namespace
}  // namespace core
