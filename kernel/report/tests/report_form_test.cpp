#include "kernel/report/report_form.h"

#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "tests/support/folders.h"
#include "tools/stencilc/compiler.h"

#include <gmock/gmock.h>

namespace core {
namespace {

std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    return text.replace(text.find(from), from.size(), to);
}

std::string listScript()
{
    return platform::readFile(test::sourcePath("tools/stencilc/tests/list.stencil")).value();
}

sds::CompiledReportForm compiled(std::string_view utf8)
{
    return stencilc::compileScript(platform::dosFromUtf8(utf8));
}

class Form : public testing::Test {
protected:
    struct Record {
        int section;
        std::vector<std::string> values;
    };

    std::string write(const sds::CompiledReportForm& file) const { return folder_.write("form.sds", encode(file)); }

    std::string print(const sds::CompiledReportForm& file, const std::vector<Record>& records)
    {
        std::string text;
        FormMaker writer;
        EXPECT_TRUE(writer.open([&](char character) { text += character; }));
        EXPECT_TRUE(form_.open(write(file), "Acme"));
        for (const auto& [section, values] : records) {
            writer.useObject(form_.getObject(section));
            EXPECT_TRUE(writer.report(values));
        }
        writer.flush();
        writer.close();
        return platform::toUtf8(text);
    }

    test::TempFolder folder_;
    ReportForm form_;
};

TEST_F(Form, PrintsAPagedList)
{
    const std::string entry = "#entry (org);\n";
    for (const std::string& script : {listScript(), replaced(listScript(), "@CUR@", "@\"rub\"@"),
                                      replaced(replaced(listScript(), entry, ""), "format", entry + "format")}) {
        EXPECT_EQ(
            print(compiled(script),
                  {{1, {"Ivanova", "12.50"}}, {1, {"Li", "7.00"}}, {1, {"Petrov", "123456.78"}}, {1, {"Kim", "0.05"}}}),
            "List of ACME\n"
            " 1 Ivanov:**12.50 rub paid\n"
            " 2 Li    :***7.00 rub paid\n"
            " 3 Petrov:3456.78 rub paid\n"
            "------------------------\n"
            "\n"
            "                 page  1\n"
            "List of ACME\n"
            " 4 Kim   :***0.05 rub paid\n"
            "------------------------\n")
            << script;
    }
}

TEST_F(Form, NextEndsThePageAlsoInAVirtualSection)
{
    for (const std::string command : {"table", "virtual table"}) {
        const auto file = compiled("lines = 3; string PAGE_END = \"=\";\n#" + command + " '1 (x);\n@x@\n#next\n#end");
        EXPECT_EQ(print(file, {{1, {"a"}}, {1, {"b"}}}), "a\n\n\n=\nb\n\n\n=\n") << command;
    }
}

TEST_F(Form, FormatsFields)
{
    const struct {
        std::string text, value, printed;
    } cases[] = {
        {"@x/5/r@", "12345678", "45678"},
        {"@x/6/c/e.@", "ab", "..ab.."},
        {"@x/4/c@", "12345678", "3456"},
        {"@x/f@ @x/b@ @x/s@", "иваНов", "Иванов ИВАНОВ иванов"},
        {"@x/4/b@|", "`esc`ab", "escAB  |"},
        {"@x/v@", "1,234-50", "123450"},
        {"ab@x/w/r/e.@", "c", "ab.........c"},
        {"@x@", "a\r\nb", "a  b"},
        {"@x/2/z@|@x/2/z@|@x/u@|@x/1@", "abcdef", "ab|cd|ef|a"},
        {"@x/6/lz@|@x/6/lz@|", "one two three", "one   |two   |"},
        {"> @ROW(x, \"n\")@", "one two  three", "> |one  |n|\n  |two  | |\n  |three| |"},
        {"@ROW(BARE, NULL)/12/r@", "", "   |bare | |"},
        {"## @@ #", "", "# @ #"},
    };
    for (const auto& [text, value, printed] : cases) {
        const auto file = compiled("width = 12; string FILTER = \",-\"; format BARE = \"bare\";\n"
                                   "format ROW = \"|@/5/lz/x@|@/1@|\";\n#table '1 (x);\n" +
                                   text + "\n#end");
        EXPECT_EQ(print(file, {{1, {platform::dosFromUtf8(value)}}}), printed + '\n') << text;
    }
}

TEST_F(Form, AHeadInTheMiddleOfARecordDoesNotRestartItsFields)
{
    EXPECT_EQ(print(compiled("#table '1 (x);\n@x/2/z@|@x/2/z@\n#head '1;\n@x@\n#end"), {{1, {"abcd"}}}),
              "abcd\nab|cd\n");
}

TEST_F(Form, ASectionGoesOnFromThoseItLists)
{
    const auto file = compiled("#head '8;\nH\n#table '8 (x);\n@x@\n#tail '8;\nT\n"
                               "#head '2 = 8;\n#table '2 (x) : 8;\n-@x@\n#tail '2;\nt\n#end");
    EXPECT_EQ(print(file, {{8, {"a"}}, {2, {"b"}}, {8, {}}}), "H\na\n-b\nt\nH\n\nT\n");
    EXPECT_EQ(form_.getObject(3), nullptr);
}

TEST_F(Form, CallsItsScript)
{
    auto file = compiled("#entry (org);\nstring result = \"\";\n#table '1 (x);\n@result@ ??@result@\n#end");
    file.data = replaced(file.data, "??", "\x06\x01");
    file.script = {.runsAtOpen = true, .exports = {5}, .importGroups = {{4}, {6}}};
    EXPECT_FALSE(form_.open(write(file)));
    EXPECT_EQ(form_.error(), ReportForm::Error::NoScript);

    const auto program = _buildProgram(folder_.write("form.qol", R"(
        string seen;
        string made;
        void script_import(pointer writer, pointer form, int entry, string org, string x) { seen = org + x; }
        void main(int entry) { made = seen + entry; }
        void script_export(string& result) { result = made; })"));
    ASSERT_TRUE(_saveProgram(program.get(), folder_.path("form.qlx")));
    EXPECT_THAT(print(file, {{1, {"!"}}}), testing::EndsWith("0 Acme!1\n"));
}

TEST_F(Form, RefusesDamagedFiles)
{
    EXPECT_FALSE(form_.open(folder_.path("none.sds")));
    EXPECT_EQ(form_.error(), ReportForm::Error::CannotOpen);

    const auto sound = compiled(listScript());
    std::vector<std::string> files;
    for (std::string bytes = encode(sound); bytes.pop_back(), !bytes.empty();)
        files.push_back(bytes);
    const std::function<void(sds::CompiledReportForm&)> changes[] = {
        [](auto& file) { file.symbols[5].value = 0xF000; },
        [](auto& file) { file.symbols[5].type = sds::SymbolType{3}; },
        [](auto& file) { file.symbols.pop_back(); },
        [](auto& file) { file.symbols[7] = file.symbols[6]; },  // a format as its own argument
        [](auto& file) { file.sections[1].parameterCount = 3; },
        [](auto& file) { file.data.resize(file.data.size() - 2); },
        [](auto& file) { file.script = {.exports = {9}, .importGroups = {{}}}; },
    };
    for (const auto& change : changes) {
        auto file = sound;
        change(file);
        files.push_back(encode(file));
    }
    for (const std::string& bytes : files) {
        EXPECT_FALSE(form_.open(folder_.write("damaged.sds", bytes)));
        EXPECT_EQ(form_.error(), ReportForm::Error::Structure) << bytes.size();
    }
}

}  // namespace
}  // namespace core
