#include "account/user.h"
#include "contracts/document_lists.h"
#include "documents/printing/tests/print_fixture.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/file_system.h"

namespace docdesk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Batch : public PrintTest {
protected:
    static std::size_t batchFiles() { return platform::listFolder(account::getUserPath(), "c*.req").size(); }
};

TEST_F(Batch, StartsEachDocumentOnItsOwnPageWithItsOwnValues)
{
    setCommands("[DEFAULT]\nLineHeight = 96\nPageLeft = 5.08\n");
    const std::string form = writeForm(R"(tx "[@A@@OWN@]" nl tx "next" mv "OWN" "leak" if s "@A@" == "1" np end)");
    values.set("A", "1");

    ASSERT_TRUE(_START_GENERATE({}));
    EXPECT_TRUE(_GENERATE_FORM(form, &values, {}));
    EXPECT_TRUE(_ADD_GEN_FILE(writeText("letter.txt", "Письмо\n")));
    EXPECT_FALSE(_ADD_GEN_FILE(folder.path("missing.txt")));
    EXPECT_TRUE(_GENERATE_FORM(form, nullptr, {}));
    EXPECT_FALSE(_GENERATE_FORM(writeText("bad.zvz", "nl"), nullptr, {}));
    EXPECT_EQ(batchFiles(), 1U);
    EXPECT_TRUE(_STOP_GENERATE());

    EXPECT_EQ(batchFiles(), 0U);
    EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("Пропущен заголовок")));
    ASSERT_THAT(test::pdfTexts(pdf), ElementsAre("[1] next", "Письмо", "[] next"));
    const auto pages = test::pdfPages(pdf);
    EXPECT_NEAR(pages[1].word("Письмо").left, 2, kHair);
    EXPECT_NEAR(pages[2].word("next").top, pages[0].word("next").top, kHair);
}

TEST_F(Batch, ASecondStartAbandonsTheFirst)
{
    const std::string text = writeText("text.txt", "first");
    EXPECT_FALSE(_STOP_GENERATE());
    EXPECT_FALSE(_ADD_GEN_FILE(text));
    EXPECT_FALSE(_APPEND_GEN_TEXT(text));

    _START_GENERATE({});
    _ADD_GEN_FILE(text);
    _START_GENERATE({});
    _ADD_GEN_FILE(writeText("text.txt", "second"));
    _STOP_GENERATE();
    EXPECT_THAT(test::pdfTexts(pdf), ElementsAre("second"));
    EXPECT_EQ(capture.jobs(), 1);
    EXPECT_EQ(batchFiles(), 0U);
}

TEST_F(Batch, AFormOnItsOwnTakesBackWhatItSet)
{
    values.set("GIVEN", "1");
    values.set("CHANGED", "1");
    printForm(R"(mv "CHANGED" "2" mv "NEW" "3")");
    EXPECT_EQ(values.asString("GIVEN") + values.asString("CHANGED") + values.asString("NEW"), "1");
}

TEST_F(Batch, TheLibraryLoadedByNamePrintsOneFile)
{
    auto* printFile = core::getFunction("docdesk.dll", contracts::kPrintTitledFile);
    ASSERT_TRUE(printFile) << core::getDLLError();
    EXPECT_FALSE(printFile(folder.path("missing.txt"), {}));
    EXPECT_EQ(capture.jobs(), 0);

    writeText(kUser + "card.txt", "Карточка ключа");
    EXPECT_TRUE(printFile(account::getUserPath() + "CARD.TXT", "Карточка/1"_dos));
    EXPECT_THAT(test::pdfTexts(pdf), ElementsAre("Карточка ключа"));
    // The print dialog proposes to print to a file of the job's name.
    EXPECT_EQ(test::pdfTitle(pdf), "Карточка-1");
    EXPECT_EQ(batchFiles(), 0U);

    // The older name takes the path alone, as its callers give it, and prints under the list printout's title.
    auto* printUntitled = core::getFunction("docdesk.dll", contracts::kPrintFileForm);
    ASSERT_TRUE(printUntitled) << core::getDLLError();
    EXPECT_TRUE(printUntitled(account::getUserPath() + "card.txt"));
    EXPECT_EQ(test::pdfTitle(pdf), "Печать списка документов");
}

}  // namespace
}  // namespace docdesk
