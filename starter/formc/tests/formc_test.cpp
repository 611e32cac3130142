/*
 * Tests the form compiler against exact bytes, through the built program in a round trip, and by
 * the messages for faulty sources.
 */
#include "starter/formc/form_compiler.h"
#include "tests/support/folders.h"

#include <gmock/gmock.h>

#include <string>

namespace formc {
namespace {

using namespace std::string_literals;

TEST(Formc, WritesTheStreamFormat)
{
    // Names and text carry a length byte: 4 counts Я, a quote, 13 and b. $12C is 300, stored low
    // byte first as octal 54 and 1. The two closing zeros end the properties and the children; the
    // s suffix keeps them in the expected string.
    EXPECT_EQ(compileForm("object f: TfmGen // a comment\n Caption = 'Я''' +\n #13'b' Top = $12C end"),
              "TPF0\6TfmGen\1f\7Caption\6\4\337'\15b\3Top\3\54\1\0\0"s);
}

TEST(Formc, TheProgramDumpsWhatItCompiled)
{
    // Laid out just as the dump prints, so the whole text can be compared. 300 characters exceed a
    // one-byte length and -70000 exceeds 16 bits, so the short forms of the test above cannot hold
    // them.
    const std::string source = R"(object fmPay: TfmGen
  Caption = 'Платёж ''А'''#13#10'№ 1'
  Hint = ')" + std::string(300, 'x') +
                               R"('
  HelpContext = -70000
  Tag = -2.5000000000000000
  Menu = nil
  Font.Style = [fsBold, fsItalic]
  Icon.Data = {00FF}
  ChildForms = <
    item
      NameForm = ''
    end>
  object CMemo
    ReadOnly = True
    Lines.Strings = (
      'один'
      #9)
  end
end
object fmChild: TfmGen
  TypeDialog = tdMultiple
end
)";
    const test::TempFolder folder;
    const auto formc = [&](const std::string& arguments) {
        // Runs inside the folder, so messages name the bare file and do not depend on where it
        // lies.
        return std::system(("cd '" + folder.path() + "' && '" + test::binPath("formc") + "' " + arguments).c_str());
    };
    folder.write("a.form", source);
    ASSERT_EQ(formc("a.form -o a.sdm"), 0);
    ASSERT_EQ(formc("--dump a.sdm > dump"), 0);
    EXPECT_EQ(folder.read("dump"), source);

    EXPECT_NE(formc("a.sdm -o b.sdm 2> errors"), 0);
    EXPECT_EQ(folder.read("errors"), "a.sdm: line 1: 'object' expected\n");
    EXPECT_FALSE(folder.exists("b.sdm"));
}

TEST(Formc, SaysWhatIsWrongAndWhere)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\nCaption 'a' end", "line 2: '=' expected"},
        {"Caption = 'a\nend", "line 1: the text has no closing quote"},
        {"Caption = 'ü' end", "line 1: a character that cp1251 lacks"},
        {"Left = 1", "line 1: a name expected"},
        {"ChildForms = <item end> end", "line 1: a child form is missing"},
        {"end object g: TfmGen end", "line 1: text after the last form"},
        {"object sum: CEdit FieldSize = 5 end end", "sum: CEdit has no property FieldSize"},
        {"object a: TLabel object b: CEdit end end end", "b: CEdit cannot lie in TLabel"},
        {"TypeDialog = tdMany end", "f: wrong value of TypeDialog"},
    };
    for (const auto& each : cases) {
        EXPECT_THAT([&] { (void)compileForm("object f: TfmGen " + each.first); },
                    testing::ThrowsMessage<formdesk::FormError>(testing::StartsWith(each.second)));
    }
}

}  // namespace
}  // namespace formc
