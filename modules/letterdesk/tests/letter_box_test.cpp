#include "modules/letterdesk/container/letter_box.h"

#include <gtest/gtest.h>
#include <regex>

namespace letterdesk {
namespace {

TEST(LetterBox, WritesTheFormat)
{
    EXPECT_EQ(encode({{"bank", "loans"}, "note", "abc", {{"C:\\in\\a b", ""}}}),
              "@-bank\n@-loans\n*letter.msg 0\n#a b 0\n;note\n"
              "begin 644 letter.msg\n#86)C\n`\nend\nbegin 644 a b\n`\nend\n");
}

TEST(LetterBox, ReadsBackWithEitherLineEnd)
{
    const OutgoingLetter sent{{"bank", "loans"},
                              std::string(100, 'c'),
                              "one\n\ntwo\n",
                              {{"a b.bin", std::string("\0\r\n\xFF\x1A", 5)},
                               {"a", "1"},
                               {"a", "2"},
                               {"letter.msg", "3"},
                               {"x 8", "4"},
                               {std::string("y\0z", 3), "5"}}};

    for (const std::string& bytes : {encode(sent), std::regex_replace(encode(sent), std::regex("\n"), "\r\n")}) {
        const LetterBox letter(bytes);
        const LetterHeader& header = letter.header();
        EXPECT_TRUE(header.isComplete && !header.isFromBank() && header.updates.empty());
        ASSERT_EQ(header.addresses.size(), 2);
        EXPECT_EQ(header.addresses[1].login, "loans");
        EXPECT_EQ(header.comment, std::string(79, 'c'));
        EXPECT_EQ(letter.extractBody(), sent.body);
        ASSERT_EQ(header.attachments.size(), sent.files.size());
        for (std::size_t i = 0; i < sent.files.size(); ++i) {
            EXPECT_EQ(header.attachments[i].name, sent.files[i].name);
            EXPECT_EQ(letter.extract(header.attachments[i]), sent.files[i].content);
        }
    }
}

TEST(LetterBox, ReadsFileLines)
{
    const struct {
        std::string line, name;
    } cases[] = {{"#plain", "plain"}, {"# key.req 0", "key.req"}, {"#two words 3", "two words"}};
    for (const auto& [line, name] : cases)
        EXPECT_EQ(LetterBox(line + "\n;\n").header().attachments.at(0).name, name) << line;
}

// Lines are read in pieces of 80 characters, the line end included (a CR before the LF is one of them), and the rest
// of a longer one is a line of its own.
TEST(LetterBox, ReadsHeaderLinesInPiecesOf80)
{
    const std::string x78(78, 'x');
    for (const std::string end : {"\n", "\r\n"}) {
        const std::string most(80 - 1 - end.size(), 'x');  // after the line's mark
        const LetterHeader fits = LetterBox("@-" + most.substr(1) + end + "#" + most + end + ";" + end).header();
        EXPECT_TRUE(fits.isComplete);
        EXPECT_EQ(fits.addresses.at(0).login, most.substr(1));
        EXPECT_EQ(fits.attachments.at(0).name, most);

        const LetterHeader split = LetterBox("@-" + x78 + "#evil.upg 8" + end + ";" + end).header();
        EXPECT_TRUE(split.isComplete);
        EXPECT_EQ(split.addresses.at(0).login, x78);
        EXPECT_EQ(split.updates.at(0).name, "evil.upg");

        // Nor does the rest of a long comment begin a block, so it cannot stand in for a file's.
        const LetterBox commented("#a 0" + end + ";" + x78 + "x" + "begin 644 a" + end + "`" + end + "end" + end +
                                  "begin 644 a" + end + "#86)C" + end + "`" + end + "end" + end);
        EXPECT_EQ(commented.header().comment, x78 + "x");
        EXPECT_EQ(commented.extract(commented.header().attachments.at(0)), "abc");

        // The rest of a long name is no line of the header, so the letter is damaged and nothing is installed.
        for (const std::string& line : {"#" + most + "y" + end, "#" + std::string(300, 'a') + ".txt 8" + end})
            EXPECT_FALSE(LetterBox("@+bank" + end + "#ok19.txt 8" + end + line + ";" + end).header().isComplete)
                << line;
    }
}

TEST(LetterBox, NoticesDamage)
{
    for (const char* bytes : {"", "@+bank\n", "@+bank\nstray\n;note\n"})
        EXPECT_FALSE(LetterBox(bytes).header().isComplete) << bytes;
    EXPECT_EQ(LetterBox("*\n;\nbegin 644 letter.msg\n#86)C\nbegin 644 b\n`\nend\n").extractBody(), std::nullopt);
}

}  // namespace
}  // namespace letterdesk
