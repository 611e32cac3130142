/*
 * Packs strings in memory, checks the header words of the result and unpacks it again, both whole
 * and after deliberate damage. The packed form is a tagged header of little-endian words followed
 * by a deflate stream, and the damage cases depend on those offsets: the unpacked size at 16, the
 * stream from 24. No state is shared between the tests.
 */
#include "crypto/ukt/packer.h"

#include <gtest/gtest.h>

namespace {

std::string packed(std::string_view data)
{
    std::string bytes;
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(ukt::pack(data, bytes), 0);
    return bytes;
}

// Overwrites four bytes in place, low byte first: 1003 becomes EB 03 00 00. The string must
// already reach at + 4.
void putWord(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

}  // namespace

TEST(Packer, UnpacksWhatItPacked)
{
    for (const std::string& data : {std::string(), std::string("x"), std::string(100'000, 'a')}) {
        const std::string bytes = packed(data);
        EXPECT_TRUE(ukt::isPacked(bytes));
        // The leftover text shows that unpack replaces the output; with empty data it must end up
        // empty.
        std::string unpacked = "old";
        ASSERT_EQ(ukt::unpack(bytes, unpacked), 0) << data.size();
        EXPECT_EQ(unpacked, data);
    }
}

TEST(Packer, PacksDataOfManyPiecesInPieces)
{
    // Noise barely packs, so the packed pieces fill up as the data's do.
    std::string noise(3'500'000, '\0');
    std::uint32_t state = 1;
    for (char& byte : noise)
        byte = static_cast<char>((state = state * 1664525 + 1013904223) >> 24);
    std::string bytes;
    std::size_t calls = 0;
    ASSERT_EQ(ukt::pack(noise, bytes, ukt::PackReason::Asked, [&](std::size_t, std::size_t) { ++calls; }), 0);
    EXPECT_GT(calls, 3u);
    std::string unpacked;
    ASSERT_EQ(ukt::unpack(bytes, unpacked), 0);
    EXPECT_TRUE(unpacked == noise);
}

TEST(Packer, SaysWhetherTheSenderAskedToPack)
{
    const std::string note = "AP32 begins this note";
    for (const auto reason : {ukt::PackReason::Asked, ukt::PackReason::Tag}) {
        std::string bytes;
        ASSERT_EQ(ukt::pack(note, bytes, reason), 0);
        const bool tagged = reason == ukt::PackReason::Tag;
        EXPECT_EQ(bytes.substr(4, 4), std::string(tagged ? "\x1C" : "\x18") + std::string(3, '\0'));
        if (tagged) {
            EXPECT_EQ(bytes.substr(24, 4), std::string("\x01\0\0\0", 4));
        }
        std::string unpacked;
        // Preset to the opposite reason, so the check passes only if unpack really writes it.
        auto told = tagged ? ukt::PackReason::Asked : ukt::PackReason::Tag;
        ASSERT_EQ(ukt::unpack(bytes, unpacked, &told), 0);
        EXPECT_EQ(unpacked, note);
        EXPECT_EQ(told, reason);
    }
}

TEST(Packer, RefusesDamagedData)
{
    std::string data(1000, 'a');
    data.append("tail");
    const std::string good = packed(data);
    const struct {
        const char* damage;
        std::string bytes;
        int code;
    } cases[] = {
        {"a shorter unpacked size",
         [&] {
             // Each lambda runs at once on its own copy of good. The data is 1000 + 4 = 1004
             // bytes, so 1003 and 1005 are each wrong by one.
             auto b = good;
             putWord(b, 16, 1003);
             return b;
         }(),
         201},
        {"a longer unpacked size",
         [&] {
             auto b = good;
             putWord(b, 16, 1005);
             return b;
         }(),
         201},
        {"more than deflate can do",
         [&] {
             auto b = good;
             putWord(b, 16, 900'000'000);
             return b;
         }(),
         201},
        {"a cut stream", good.substr(0, good.size() - 2), -1},
        {"a flipped byte",
         [&] {
             auto b = good;
             b[30] ^= 4;
             return b;
         }(),
         -1},
        {"a header cut short", good.substr(0, 20), -1},
    };
    for (const auto& [damage, bytes, code] : cases) {
        std::string unpacked;
        EXPECT_EQ(ukt::unpack(bytes, unpacked), code) << damage;
    }
}
