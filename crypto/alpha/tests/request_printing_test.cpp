/*
 * Drives the module's print entry over a certificate request and compares what reached the
 * printing callback with the error boxes shown. The fixture writes a sound request and a truncated
 * one into the send folder, writePrintScript installs a script whose answer and error text are
 * known, and print makes the call and gathers the texts. A script must be installed before print
 * is called, since without one nothing is printed.
 */
#include "account/queue_bases.h"
#include "account/user.h"
#include "contracts/document_type.h"
#include "crypto/alpha/tests/module_test.h"
#include "platform/certs/request.h"
#include "platform/os/file_system.h"
#include "tests/support/folders.h"
#include "view/session.h"

namespace sealalpha {
namespace {

using testing::IsEmpty;

/// A request queued for the bank, as the lists hand it to the module for printing, and one that is damaged.
class RequestPrinting : public ModuleTest {
protected:
    RequestPrinting()
    {
        platform::certs::Subject subject = test::subjectNamed("Иванов Иван Петрович");
        subject.stateOrProvince = "Московская обл."_win;
        subject.locality = "Химки"_win;
        subject.organization = "ООО \"Ромашка\""_win;
        subject.organizationalUnit = "Бухгалтерия"_win;
        // An empty title tells an empty field from a lost one: the test script must still write
        // "Title=;".
        subject.title = {};
        subject.email = "ivanov@example.ru"_win;
        const auto pem = platform::certs::makeRequest(pki.authority().keys(), subject);
        request = folder.write(kSend + "req00001.pem", *pem);
        // Half of the PEM text lacks its closing line, so it cannot be read as a request.
        damaged = folder.write(kSend + "req00002.pem", pem->substr(0, pem->size() / 2));
    }

    /// The script writes what it is given of the request and answers so.
    void writePrintScript(int answer) const
    {
        std::string source = R"(
            #use_dll "wxflib5.zbl"
            #use_dll "practicelib.zbl"
            string field(string key)
            {
              string value;
              wxfGetData(key, value);
              return key + "=" + value + ";";
            }
            int main(pointer task, pointer settings, string &error, string textFile)
            {
              error = "Запрос не напечатан";
              writeText(textFile, field("CommonName") + field("Organization") + field("Title") + field("Country"));
              return ANSWER;
            }
        )";
        // The six letters of ANSWER give way to the number, so 2 makes "return 2;". find takes the
        // first match, so the word must not occur earlier in the script.
        writeScript(kData + "sert_req.prn", source.replace(source.find("ANSWER"), 6, std::to_string(answer)));
    }

    /// What was handed over for printing, as it was at that moment. The lists mark a received document read when
    /// the module answers that it printed.
    test::Texts print(const std::string& file)
    {
        test::Texts printed;
        const std::string output = account::getUserPath() + "out.txt";
        // The callback reads the file during the call, because the output must be gone once the
        // entry returns.
        const bool answered = entry(contracts::kPrintDoc)(
            queue(), file, output, false,
            [&](std::string_view path) { printed.push_back(platform::toUtf8(*platform::readFile(path))); },
            [] { return false; });
        EXPECT_EQ(answered, !printed.empty()) << file;
        EXPECT_FALSE(platform::exists(output));
        // The script library's current task must not outlive the call, whether the script
        // succeeded, failed or never ran.
        EXPECT_EQ(wxf::getWXF_Task(), nullptr);
        return printed;
    }

    std::string request;
    std::string damaged;
};

TEST_F(RequestPrinting, PrintsWhatTheScriptWroteOnlyWhenItSaysSo)
{
    // Expected for answer 1 only. Answer 0 drops this text and shows the script's error, and
    // answer 2 drops it in silence, although the script set the same error.
    const std::string written = "CommonName=Иванов Иван Петрович;Organization=ООО \"Ромашка\";Title=;Country=RU;";
    const struct {
        int answer;
        test::Texts printed, errors;
    } cases[] = {
        {1, {written}, {}},
        {0, {}, {"Запрос не напечатан"}},
        {2, {}, {}},
    };
    for (const auto& [answer, printed, errors] : cases) {
        // Boxes gather over the whole test: the error of answer 0 would otherwise count against
        // answer 2.
        boxes.clear();
        writePrintScript(answer);
        EXPECT_EQ(print(request), printed) << answer;
        EXPECT_EQ(boxes.errors, errors) << answer;
    }
}

TEST_F(RequestPrinting, PrintsNothingAndSaysNothingWithoutAScriptOrARequest)
{
    // Must come before a script is installed. Afterwards the damaged request is the only reason
    // left to print nothing.
    EXPECT_THAT(print(request), IsEmpty());
    writePrintScript(1);
    EXPECT_THAT(print(damaged), IsEmpty());
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(RequestPrinting, TellsWhyAScriptBrokeOff)
{
    // deeper has no end condition, so the script has to be stopped from outside. It sets no error
    // text either, so the one message expected does not come from the script.
    writeScript(kData + "sert_req.prn", R"(
        int deeper(int n) { return deeper(n + 1); }
        int main(pointer task, pointer settings, string &error, string textFile) { return deeper(0); }
    )");
    EXPECT_THAT(print(request), IsEmpty());
    EXPECT_THAT(boxes.errors, testing::ElementsAre(testing::Not(IsEmpty())));
}

TEST_F(RequestPrinting, PrintsWhoseKeyItIsWithThePracticeScript)
{
    writeScript(kData + "sert_req.prn",
                *platform::readFile(test::sourcePath("starter/installation/DATA/sert_req.prn.qol")));
    const test::Texts printed = print(request);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_THAT(printed[0], testing::StartsWith("ЗАПРОС НА СЕРТИФИКАТ\r\n\r\nВладелец ключа: Иванов Иван Петрович\r\n"
                                                "Организация:    ООО \"Ромашка\"\r\n"));
    // The request's title is empty, so the practice script must leave its line out.
    EXPECT_THAT(printed[0], testing::Not(testing::HasSubstr("Должность")));
    EXPECT_THAT(printed[0], testing::HasSubstr("Открытый ключ:\r\n"));
    EXPECT_THAT(boxes.errors, IsEmpty());
}

}  // namespace
}  // namespace sealalpha
