/*
 * Checks how the module handles a queued certificate request as a document: shown in a read-only
 * form, described line by line in the quick view, and printed through the installation's script.
 * The fixture puts a sound and a truncated request into the send folder, and quickView and print
 * return as UTF-8 what the module passed to their callbacks. A form keeps the calling entry
 * waiting, so a test adds its window steps to `script` before it makes the call.
 */
#include "account/queue_bases.h"
#include "account/user.h"
#include "contracts/document_type.h"
#include "crypto/alpha/tests/module_test.h"
#include "platform/certs/request.h"
#include "platform/os/file_system.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"

#include <QComboBox>
#include <QLineEdit>

namespace sealalpha {
namespace {

using contracts::ShowResult;
using testing::ElementsAre;
using testing::IsEmpty;

/// A request queued for the bank, as the lists hand it to the module, and one that is damaged.
class RequestType : public ModuleTest {
protected:
    RequestType()
    {
        platform::certs::Subject subject = test::subjectNamed("Иванов Иван Петрович");
        subject.stateOrProvince = "Московская обл."_win;
        subject.locality = "Химки"_win;
        subject.organization = "ООО \"Ромашка\""_win;
        subject.organizationalUnit = "Бухгалтерия"_win;
        // Empty on purpose: the form must show an empty edTitle, and the test script must write
        // "Title=;".
        subject.title = {};
        subject.email = "ivanov@example.ru"_win;
        const auto pem = platform::certs::makeRequest(pki.authority().keys(), subject);
        // The tests of kShowTask repeat this bare file name, because that entry takes the folder
        // and the name apart.
        request = folder.write(kSend + "req00001.pem", *pem);
        // Cut in the middle, the PEM text has no closing line and cannot be read as a request.
        damaged = folder.write(kSend + "req00002.pem", pem->substr(0, pem->size() / 2));
    }

    test::Texts quickView(const std::string& path)
    {
        // The entry has to answer true for a damaged or missing file too; what went wrong is told
        // in the lines themselves.
        test::Texts lines;
        EXPECT_TRUE(entry(contracts::kQuickView)(
            queue(), path, false, 10, [&](std::string_view line) { lines.push_back(platform::toUtf8(line)); }));
        return lines;
    }

    /// The script writes what it is given of the request and answers so.
    void writePrintScript(int answer) const
    {
        // The raw string is split around the number, so an answer of 0 ends the script with
        // "return 0;".
        writeScript(kData + "sert_req.prn", R"(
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
              return )" + std::to_string(answer) +
                                                R"(;
            }
        )");
    }

    /// What was handed over for printing, as it was at that moment.
    test::Texts print(const std::string& file)
    {
        // Filled while the module is still in the call. Reading the file afterwards would fail, as
        // the output must no longer exist then.
        test::Texts printed;
        const std::string output = account::getUserPath() + "out.txt";
        EXPECT_TRUE(entry(contracts::kPrintDoc)(
            queue(), file, output, false,
            [&](std::string_view path) { printed.push_back(platform::toUtf8(*platform::readFile(path))); },
            [] { return false; }));
        EXPECT_FALSE(platform::exists(output));
        return printed;
    }

    std::string request;
    std::string damaged;
    test::ModalScript script;
};

TEST_F(RequestType, OpensARequestReadOnlyInTheRequestForm)
{
    // Added before the entry is called, because that call returns only when the form has been
    // closed, which the last click of this step does.
    script.then([](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Параметры запроса");
        const struct {
            const char* control;
            QString text;
        } fields[] = {
            {"edCountry", "RU"},
            {"edStateOrProvince", "Московская обл."},
            {"edLocality", "Химки"},
            {"edOrganizationUnit", "Бухгалтерия"},
            {"edTitle", ""},
            {"edCommonName", "Иванов Иван Петрович"},
            {"edEMail", "ivanov@example.ru"},
        };
        for (const auto& [control, text] : fields) {
            const auto* edit = form.findChild<QLineEdit*>(control);
            EXPECT_EQ(edit->text(), text) << control;
            // Either way of barring input will do, a read-only field or a disabled one.
            EXPECT_TRUE(edit->isReadOnly() || !edit->isEnabled()) << control;
        }
        // The organisation sits in a combo box, whose inner line editor takes the typing, so it is
        // looked up apart from the plain fields.
        const auto* organization = form.findChild<QComboBox*>("cbOrganization");
        EXPECT_EQ(organization->currentText(), "ООО \"Ромашка\"");
        EXPECT_TRUE(organization->lineEdit()->isReadOnly());
        // A null result means that the form has no such button; a request that is only viewed
        // offers neither printing nor creating.
        EXPECT_EQ(test::findButton(form, "Печать"), nullptr);
        EXPECT_EQ(test::findButton(form, "Создать"), nullptr);
        test::saveScreenshot(form, "sealalpha-request-view");
        test::clickButton(form, "Выход");
    });
    EXPECT_EQ(entry(contracts::kShowTask)(266, "req00001.pem", account::getSendPath(), "", false), ShowResult::AsText);
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(RequestType, CreatesNothingAndShowsNoFormWithoutARequest)
{
    // An empty name is answered with a hint in a message box and not with an error, which the
    // count of errors below relies on.
    EXPECT_EQ(entry(contracts::kShowTask)(266, "", account::getSendPath(), "", false), ShowResult::Failed);
    EXPECT_THAT(boxes.messages, ElementsAre("Для создания сертификата восползуйтесь пуктом меню 'Кодирование'."));

    EXPECT_EQ(entry(contracts::kShowTask)(266, "req00002.pem", account::getSendPath(), "", false), ShowResult::Failed);
    // A name that climbs out of the given folder has to fail just as the damaged request does.
    EXPECT_EQ(entry(contracts::kShowTask)(266, "..\\req00001.pem", account::getSendPath(), "", false),
              ShowResult::Failed);
    // One error for each of the two failed reads. The empty name added none, or there would be
    // three.
    ASSERT_EQ(boxes.errors.size(), 2u);
    EXPECT_THAT(boxes.errors[0], testing::EndsWith("Чтение запроса на сертификат."));
}

TEST_F(RequestType, DescribesARequestInTheQuickView)
{
    EXPECT_THAT(quickView(request), ElementsAre("Запрос на получение сертификата", "   Организация 'ООО \"Ромашка\"'",
                                                "   Имя пользователя 'Иванов Иван Петрович'"));
    // The description shrinks to a single line with the reading error, whose code must not begin
    // with 0, so that a code of zero does not pass.
    const test::Texts lines = quickView(damaged);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0],
                testing::MatchesRegex("Ошибка чтения файла сертификата\\. Код \\(Message-Pro\\) [1-9][0-9]*"));
    EXPECT_THAT(quickView(kSend + "missing.pem"), testing::SizeIs(1));
    // Both failures were told in the lines alone, with no box opened.
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(RequestType, PrintsWhatTheScriptWroteOnlyWhenItSaysSo)
{
    // The script writes this text in each of the three cases, so what differs is only its answer:
    // 1 prints it, 0 shows the error text, 2 does neither.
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
        // Without this the error left by answer 0 would still be there when answer 2 is checked.
        boxes.clear();
        writePrintScript(answer);
        EXPECT_EQ(print(request), printed) << answer;
        EXPECT_EQ(boxes.errors, errors) << answer;
    }
}

TEST_F(RequestType, PrintsNothingAndSaysNothingWithoutAScriptOrARequest)
{
    // The order counts: first a sound request without a script, then a script with a damaged
    // request, so each call has a single reason to print nothing.
    EXPECT_THAT(print(request), IsEmpty());
    writePrintScript(1);
    EXPECT_THAT(print(damaged), IsEmpty());
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(RequestType, PrintsWhoseKeyItIsWithThePracticeScript)
{
    // In the source tree the practice script carries a further suffix; it takes effect under the
    // name sert_req.prn.
    writeScript(kData + "sert_req.prn",
                *platform::readFile(test::sourcePath("starter/installation/DATA/sert_req.prn.qol")));
    const test::Texts printed = print(request);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_THAT(printed[0], testing::StartsWith("ЗАПРОС НА СЕРТИФИКАТ\r\n\r\nВладелец ключа: Иванов Иван Петрович\r\n"
                                                "Организация:    ООО \"Ромашка\"\r\n"));
    // No line for the empty title may appear.
    EXPECT_THAT(printed[0], testing::Not(testing::HasSubstr("Должность")));
    EXPECT_THAT(printed[0], testing::HasSubstr("Открытый ключ:\r\n"));
    EXPECT_THAT(boxes.errors, IsEmpty());
}

}  // namespace
}  // namespace sealalpha
