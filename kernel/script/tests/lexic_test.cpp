/*
 * Feeds short texts to the scanner and checks the items it returns. scan flattens all items of a
 * text into one line, so a whole case is compared at once, error included. The other tests swap in
 * the rules of a different language and step back to an item already read.
 */
#include "kernel/script/compiler/qol_lexic.h"

#include "platform/os/format_text.h"

#include <gmock/gmock.h>

namespace core {
namespace {

/// Every item as kind:code:text, up to the end or the first error.
std::string scan(Lexic&& lexic, std::string_view source)
{
    // The lexer must outlive the loop, and it serves one text only, since scan takes it as a
    // temporary.
    lexic.openText("source", std::string(source));
    std::string items;
    Lex item = lexic.get();
    for (; item.kind != LexKind::End; item = lexic.get())
        items += formatText("%d:%d:%s ", item.kind, item.code, item.text);
    EXPECT_EQ(lexic.get().code, item.code) << "the last item sticks";
    // An error also comes as an End item; its code tells the two apart, with 0 for a plain end of
    // text.
    return items + formatText("end:%d", item.code);
}

TEST(Lexic, ScansItems)
{
    // Hex literals must fit their type, so 0x8000 is refused without L, while a bare 0x reads as
    // 0. A numeric escape is decimal and keeps its low byte: \321 is 321 - 256 = 65, the letter A.
    // Comments nest, and errors inside them are ignored, but a directive there swallows the rest
    // of its line, including a closing mark. That is why only b is left of the case with #include.
    const struct {
        std::string_view source, items;
    } cases[] = {
        {"", "end:0"},
        {"a/b//c", "3:0:a 1:47:/ 3:0:b end:0"},
        {"if If <= < &&& */", "5:2:if 3:0:If 1:3:<= 1:60:< 1:4:&& 1:38:& 1:-1:*/ end:0"},
        {"na\rme", "3:0:name end:0"},
        {"32768 7l 1.5 0x7FFF 0x8000L 0x", "2:13:32768 2:15:7 2:16:1.5 2:13:32767 2:15:32768 2:13:0 end:0"},
        {"0x8000 a", "end:3"},
        {"0x100000000L", "end:3"},
        {"1.2.3", "end:2"},
        {"1.5L", "end:2"},
        {"1e5", "end:2"},
        {"00x1", "end:2"},
        {"a $ b", "3:0:a end:1"},
        {"'A' '\\t' '\xFF' 'ab", "2:12:65 2:12:8 2:12:255 2:0: 3:0:b end:0"},
        {R"("\t\"\321" "\65\n")", "4:20:\b\"A 4:20:A\\n end:0"},
        {"\"open", "end:0"},
        {"/* a /* b */ 1x $ #what \"*/\" */ w", "3:0:w end:0"},
        {"/* #include */ a\n */ b", "3:0:b end:0"},
        {"a /* open", "3:0:a end:0"},
        {"#use_dll /* c */\n\n <x y>  \nz", "6:1:<x y> 3:0:z end:0"},
        {"#define", "end:4"},
    };
    for (const auto& [source, items] : cases)
        EXPECT_EQ(scan(QOL_Lexic(), source), items) << source;
}

TEST(Lexic, FollowsTheRulesOfAnotherLanguage)
{
    constexpr std::string_view kWords[] = {"tx", "end"};
    // The two character strings pair up by position. An = counts only with a second = after it, so
    // the lone one at the end gives error 1, while the blank opposite + lets that stand alone. A
    // keyword's code is its index in kWords, and names come out in lower case.
    const LexicRules rules{
        .firstCharacters = "=+", .secondCharacters = "= ", .keywords = kWords, .caseSensitive = false};
    EXPECT_EQ(scan(Lexic(rules), "END Ab /* = */ + 1 == ="), "5:1:end 3:0:ab 1:43:+ 2:1:1 1:0:== end:1");
}

TEST(Lexic, GoesBackToAnEarlierItem)
{
    std::vector<int> lines;
    setLineLexFunc([&](int line) { lines.push_back(line); });
    QOL_Lexic lexic;
    lexic.openText("source", "\tone /* x */\r\n  two $");
    const Lex first = lexic.get();
    lexic.get();
    EXPECT_EQ(lexic.get().error(), LexError::UnknownCharacter);

    // Going back to an item makes the next get return that same item, and it also lifts the error
    // that had stopped the scan.
    lexic.set(first);
    EXPECT_THAT(lexic.get(), testing::FieldsAre(LexKind::Name, 0, "one", 1, 1, 10, "source"));
    EXPECT_THAT(lexic.get(), testing::FieldsAre(LexKind::Name, 0, "two", 16, 2, 3, "source"));
    EXPECT_THAT(lines, testing::ElementsAre(2, 2));
    // The callback refers to the local vector, so it must be removed before the test returns.
    setLineLexFunc(nullptr);
}

}  // namespace
}  // namespace core
