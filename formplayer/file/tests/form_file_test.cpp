/*
 * Tests the reading of form files against hand-made bytes, and the list of controls against the
 * exact bytes expected. One main form with many kinds of value, followed by copies of a small
 * child form, serves the reading tests whole, cut at every length and with single words replaced.
 */
#include "formplayer/file/form_file.h"

#include "formplayer/file/component_stream.h"

#include <gmock/gmock.h>

#include <string>

namespace formdesk {
namespace {

using namespace std::string_literals;

// Spelt out by hand, so that the reader is not judged by our own writer. Escapes are octal.
// clang-format off
const std::string kMainForm =
    "TPF0" "\6TfmGen" "\5fmPay"
        "\7Caption" "\14\54\1\0\0"s + std::string(300, '\337') +  // 300 times Я
        "\4Hint" "\22\2\0\0\0" "\26\4" "A\0"                      // ЖA in UTF-16
        "\7Comment" "\24\2\0\0\0" "\320\257"                      // Я in UTF-8
        "\4Left" "\2\373"
        "\3Top" "\3\54\1"
        "\5Color" "\4\377\200\0\0"
        "\3Tag" "\5" "\0\0\0\0\0\0\0\240" "\0\300"                // -2.5
        "\12Font.Style" "\13" "\6fsBold" "\0"
        "\11Icon.Data" "\12\2\0\0\0" "\0\1"
        "\4Menu" "\15"
        "\12ChildForms" "\16"
            "\2\0" "\1" "\10NameForm" "\6\3one" "\0"
            "\1" "\10NameForm" "\6\3two" "\0"
        "\0"
    "\0"
        "\362\2\7" "\5CMemo" "\4memo"
            "\12IndVisible" "\10"
            "\15Lines.Strings" "\1" "\6\1a" "\6\0" "\0"
            "\6OnExit" "\7\14ReleaseEvent"
        "\0" "\0"
    "\0"s;
// The component name is empty and IsChild is true. The s suffix matters: a plain literal would end
// at its first zero byte when made into a string.
const std::string kChildForm = "TPF0" "\6TfmGen" "\0" "\7IsChild" "\11" "\0" "\0"s;
// clang-format on

TEST(FormFile, ReadsEveryKindOfValue)
{
    // Two child forms are announced, so reading stops before the trailing text.
    const FormPage page = readFormFile(kMainForm + kChildForm + kChildForm + "ignored");
    const Component& form = page.root;
    EXPECT_EQ(form["Caption"].text().bytes(), std::string(300, "Я"_win.bytes()[0]));
    EXPECT_EQ(form["Hint"].text() + form["Comment"].text(), "ЖAЯ"_win);
    EXPECT_EQ(form["Left"].number(), -5);
    EXPECT_EQ(form["Top"].number(), 300);
    EXPECT_EQ(form["Color"].number(), 0x80FF);
    EXPECT_EQ(*form["Tag"].as<double>(), -2.5);
    EXPECT_THAT(form["ChildForms"].column("NameForm"), testing::ElementsAre("one"_win, "two"_win));
    ASSERT_EQ(form.children.size(), 1u);
    EXPECT_EQ(*form.children[0]["IndVisible"].as<bool>(), false);
    EXPECT_THAT(form.children[0]["Lines.Strings"].lines(), testing::ElementsAre("a"_win, WinText()));
    ASSERT_EQ(page.children.size(), 2u);
    EXPECT_TRUE(page.children[1].root["IsChild"].flag());
}

TEST(FormFile, EveryTruncationFailsOrDropsChildren)
{
    const std::string whole = kMainForm + kChildForm + kChildForm;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::string cut = whole.substr(0, size);
        // A cut main form throws; a cut child is dropped. With 30 bytes after the main form, 30 /
        // 23 gives one whole child.
        if (size < kMainForm.size())
            EXPECT_THROW((void)readFormFile(cut), FormError) << size;
        else
            EXPECT_EQ(readFormFile(cut).children.size(), (size - kMainForm.size()) / kChildForm.size()) << size;
    }
}

TEST(FormFile, RefusesWhatThePlayerDoesNotKnow)
{
    // Each replacement is as long as the original, so the length bytes stay right and only the
    // word is wrong. The last one puts an integer into Hint, which takes text.
    const std::pair<std::string, std::string> damages[] = {
        {"TPF0", "TPF1"},         {"TfmGen", "CPanel"}, {"CMemo", "TMemo"},
        {"Caption", "Captain"},   {"fsBold", "fsBald"}, {"ReleaseEvent", "UnknownEvent"},
        {"NameForm", "NameFarm"}, {"Left\2", "Hint\2"},
    };
    for (const auto& [good, bad] : damages) {
        std::string damaged = kMainForm;
        damaged.replace(damaged.find(good), good.size(), bad);
        EXPECT_THROW((void)readFormFile(damaged), FormError) << bad;
        // The damaged form comes as the first child, so the good one after it is lost too.
        EXPECT_TRUE(readFormFile(kMainForm + damaged + kChildForm).children.empty()) << bad;
    }
    // A million nested lists must fail at the depth limit instead of using up the stack.
    EXPECT_THROW((void)readFormFile("TPF0\6TfmGen\1f\3Tag" + std::string(1'000'000, '\1')), FormError);
}

TEST(FormFile, ListsWindowedControlsInTheOrderOfTheirTabNumbersAsTexts)
{
    const auto tabOrder = [](std::int64_t order) { return Properties{{"TabOrder", {order}}}; };
    const Component form{
        "TfmGen", "f", {}, {{"CEdit", "a", tabOrder(2)}, {"TLabel", "b"}, {"CMemo", "c", tabOrder(10)}}};
    // The label is left out. Each entry holds the tag 7, the length 5, the class name and the
    // stream, whose last two zeroes close the properties and the children.
    EXPECT_EQ(WriteControls(form, 7), "\2\0\0\0"
                                      "\7\0\0\0\5\0\0\0CMemoTPF0\5CMemo\1c\10TabOrder\2\12\0\0"
                                      "\7\0\0\0\5\0\0\0CEditTPF0\5CEdit\1a\10TabOrder\2\2\0\0"s);
}

}  // namespace
}  // namespace formdesk
