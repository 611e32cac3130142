/*
 * Checks dictc both as a program and through parseDictionary. One test compiles the installation's
 * dictionary with the built executable, opens it in the kernel and works with a table by name. The
 * other feeds small faulty texts to the parser, then looks at the program's exit codes and
 * messages. The first puts a record manager into the kernel's shared state and has to take it out
 * again at its end.
 */
#include "kernel/data/tables/database/database.h"
#include "kernel/data/tables/dictionary/dictionary.h"
#include "kernel/data/tables/dictionary/record_files.h"
#include "platform/os/encoding.h"
#include "platform/os/process.h"
#include "starter/dictc/dictionary_source.h"
#include "tests/support/folders.h"

#include <gmock/gmock.h>

namespace dictc {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// A process that did not run counts as exit code -1, which is none of the codes expected below, so
// callers can compare without first asking whether there is a result.
platform::ProcessResult runDictc(const std::vector<std::string>& arguments)
{
    const auto result = platform::runProcess({test::binPath("dictc"), arguments, {}});
    EXPECT_TRUE(result);
    return result.value_or(platform::ProcessResult{-1});
}

TEST(Dictc, MakesTheShippedDictionaryThatOpensTablesByName)
{
    const test::TempFolder folder;
    const auto made =
        runDictc({test::sourcePath("starter/installation/DATA/DICT.dict"), "-o", folder.path("DATA/DICT")});
    ASSERT_EQ(made.exitCode, 0) << made.output;

    core::useRecordFiles();
    ASSERT_TRUE(core::openDBSession(folder.path("DATA/DICT"))) << static_cast<int>(core::DBStatus());
    core::DTable* accounts = core::openTable("ACCOUNTS", core::OpenFlags::Usual);
    ASSERT_TRUE(accounts) << static_cast<int>(core::DBStatus());
    // The table lies beside the DICT folder, in the parent that the program derives from its
    // output path.
    EXPECT_EQ(accounts->getPath(), folder.path("DATA/"));
    EXPECT_EQ(accounts->getFileName(), "accounts.btr");
    EXPECT_THAT(accounts->getKeyNames(), ElementsAre("По счёту"_dos, "По банку"_dos, "* По наименованию"_dos));
    EXPECT_EQ(accounts->fields().size(), 7u);

    accounts->field("ACCOUNT") = "40702810900000000001";
    accounts->field("KIND") = 2;
    accounts->field("NOTE") = "Основной"_dos;
    ASSERT_TRUE(accounts->insertRecord());
    // Reads the record back into the same fields, so the checks below see stored values and not
    // the ones just assigned.
    ASSERT_TRUE(accounts->getFirst());
    EXPECT_EQ(accounts->field("NOTE").asString(), "Основной"_dos);
    EXPECT_EQ(core::getEnumValue(&accounts->field("KIND")).text, "Текущий"_dos);
    EXPECT_TRUE(folder.exists("DATA/accounts.btr"));

    // The session ends while its record manager is still in place; a later test in this process
    // would otherwise inherit both.
    core::closeDataBase();
    core::setRecordManager(nullptr);
}

TEST(Dictc, NamesTheLineOfAMistake)
{
    const std::string fields = "[fields]\n1 ID long\n2 NAME text 8 Name\n";
    const struct {
        std::string source;
        std::string_view message;
    } cases[] = {
        {"[fields]\n1 ID number\n", "2: unknown type number"},
        {"[fields]\n1 NAME text\n", "2: a text or block needs its size"},
        {fields + "3 ID short\n", "4: a second field"},
        {fields + "[table T]\nfields = ID AGE\n", "5: unknown field AGE"},
        {fields + "[table T]\nfields = ID\nvariable = NAME\nkey = unique NAME\n", "7: a key segment must be"},
        {fields + "[table T]\nfields = ID\nkey = ID\n", "6: a key is unique or duplicates"},
        {fields + "[table T]\nfields = ID\n", "4: table T has no key"},
        {fields + "[enum AGE]\n", "4: unknown field AGE"},
        {fields + "[enum ID]\n1 = one\n1 = uno\n", "6: a second text"},
        {"ID = 1\n", "1: a line outside"},
    };
    for (const auto& [source, message] : cases) {
        try {
            (void)parseDictionary(source, "/data/");
            ADD_FAILURE() << source;
        } catch (const SourceError& error) {
            EXPECT_THAT(error.what(), StartsWith(std::string(message))) << source;
        }
    }

    const test::TempFolder folder;
    const auto refused = runDictc({folder.write("wrong.dict", "[fields]\n1 ID number\n"), "-o", folder.path("D")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.output, testing::HasSubstr("wrong.dict:2: unknown type number"));
    EXPECT_EQ(runDictc({}).exitCode, 2);

    // One folder name of 80 characters exceeds the limit of 79 by itself, wherever the temporary
    // folder lies.
    const std::string deep = folder.path(std::string(80, 'd'));
    const auto tooDeep = runDictc({test::sourcePath("starter/installation/DATA/DICT.dict"), "-o", deep + "/DICT"});
    EXPECT_EQ(tooDeep.exitCode, 1);
    EXPECT_THAT(tooDeep.output, testing::HasSubstr("Location is longer than 79 characters"));
}

}  // namespace
}  // namespace dictc
