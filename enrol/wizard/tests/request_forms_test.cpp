/*
 * Prints the registration forms of two certificate requests into a PDF and compares the text of
 * its pages. The fixture issues real requests, stores them in the send folder and adds a row for
 * each to the data module. A test then installs the form or leaves it out, and prints through the
 * batch functions that are looked up in the document module by name. The batch has to be open
 * while the forms are printed; the last test also prints after it is closed, to see the error.
 */
#include "enrol/wizard/request_forms.h"

#include "account/user.h"
#include "contracts/document_lists.h"
#include "enrol/wizard/data_module.h"
#include "kernel/data/binding/binding.h"
#include "kernel/report/compiled_form.h"
#include "platform/certs/request.h"
#include "platform/certs/tests/support/pki.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/os/process.h"
#include "platform/printing/pdf_capture.h"
#include "tests/support/pdf/pdf_text.h"
#include "tests/support/user/user_folder.h"
#include "tools/stencilc/compiler.h"

#include <QDir>
#include <gmock/gmock.h>

namespace enrolwizard {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// The forms of two requests of a registering organisation, printed through the document lists' batch.
class RequestForms : public testing::Test, protected test::UserFolder {
protected:
    // The organisation is posted before the requests are added. The first request has an issue
    // date and the second has none, so both cases of the form's date field are printed.
    RequestForms()
    {
        Organisation& organisation = module.editOrganisation();
        organisation.name = "ООО \"Ромашка\""_win;
        organisation.address = "Москва, ул. Тверская, 1"_win;
        organisation.telef = "+7 495 000-00-00"_win;
        module.mdOrg.post();
        addRequest("Иванов Иван Петрович", "req1.pem", Date{1, 2, 2003});
        addRequest("Петрова Анна Сергеевна", "req2.pem", std::nullopt);
    }

    // The assertion sits here and not in the constructor because it returns from a void function,
    // which a constructor cannot do. If no request is made, the function ends before a row is
    // appended, and the constructor goes on.
    void addRequest(std::string_view owner, std::string_view file, std::optional<Date> issued)
    {
        platform::certs::Subject subject = test::subjectNamed(owner);
        // The locality lives in the request alone and in no row, so finding it on the page shows
        // that the request file was read.
        subject.locality = "Химки"_win;
        subject.organization = "ООО \"Ромашка\""_win;
        const auto request = platform::certs::makeRequest(pki.authority().keys(), subject);
        ASSERT_TRUE(request);
        CertificateRequest& made = module.mdSert.append();
        // The file functions work with DOS text while the row holds Windows text, so the stored
        // path is converted here.
        made.pathReq = DOS2WIN(platform::storedPath(folder.write(kSend + std::string(file), *request)));
        made.commonName = platform::winFromUtf8(owner);
        made.title = "Директор"_win;
        made.mNumber = "45 01 123456"_win;
        made.mDataVid = issued;
        module.mdSert.post();
    }

    /// As the installation prints: a form feed ends the sheet.
    void installForm() const
    {
        writeText(kUser + "printer.ini", "[PAGE_END]\nCommand = @PAGE_END\n");
        const auto source =
            platform::readFile(platform::storedPath(test::sourcePath("starter/installation/DATA/enrolwizard.stencil")));
        ASSERT_TRUE(source);
        // The script is kept as UTF-8 but compiled from DOS text, hence the conversion before
        // compiling and encoding.
        writeForm(core::sds::encode(stencilc::compileScript(platform::dosFromUtf8(*source))));
    }

    static void writeForm(std::string_view bytes)
    {
        // Writes to the place where the account's paths resolve the form's name, so that printing
        // finds it without being told.
        ASSERT_TRUE(platform::writeFile(account::remakePath(std::string(kRequestForm)), bytes));
    }

    /// The pages printed in one batch, as the printing page opens and closes it.
    std::vector<std::string> printBatch(int copies)
    {
        auto* start = core::getFunction("docdesk.dll", contracts::kStartGenerate);
        auto* stop = core::getFunction("docdesk.dll", contracts::kStopGenerate);
        EXPECT_TRUE(start && stop) << core::getDLLError();
        // Without either function the batch cannot run; returning no pages lets the size assertion
        // of the calling test stop it.
        if (!start || !stop)
            return {};
        start({});
        printRequestForms(module, copies);
        stop();
        return test::pdfTexts(pdf);
    }

    Tdm module;
    test::Pki pki;
    // Declared before the capture, which is initialised from it; members are built in the order of
    // their declaration.
    const std::string pdf = folder.path("printed.pdf");
    printing::PdfCapture capture{pdf};
};

TEST_F(RequestForms, PrintEachRequestOnAPageOfItsOwnAsOftenAsAsked)
{
    installForm();
    const std::vector<std::string> pages = printBatch(2);

    // Two requests in two copies make four pages. The whole set is repeated, not each page: the
    // owners come as Иванов, Петрова, Иванов, Петрова, which is why the parity of the page number
    // gives the owner.
    ASSERT_EQ(pages.size(), 4U);
    for (int page = 0; page < 4; ++page) {
        const std::string owner = page % 2 == 0 ? "Иванов Иван Петрович" : "Петрова Анна Сергеевна";
        // The owner of the key comes from the row's common name, and the plain owner below it from
        // the subject of the request.
        EXPECT_THAT(pages[page], HasSubstr("Владелец ключа: " + owner)) << page;
        EXPECT_THAT(pages[page], HasSubstr("Владелец: " + owner)) << page;
        EXPECT_THAT(pages[page], HasSubstr("Организация: ООО \"Ромашка\"")) << page;
        EXPECT_THAT(pages[page], HasSubstr("Город, область: Химки")) << page;
    }
    EXPECT_THAT(pages[0], HasSubstr("Дата выдачи: 01.02.2003"));
    EXPECT_THAT(pages[1], HasSubstr("Паспорт: 45 01 123456 Дата выдачи: Кем выдан:"));  // no date, and no "30.12.1899"

    // The fingerprint and the key are the request's own.
    const auto request = platform::certs::readRequest(*platform::readFile(folder.path(kSend + "req1.pem")));
    ASSERT_TRUE(request);
    EXPECT_THAT(pages[0], HasSubstr(request->fingerprint.bytes()));
    const std::string& key = request->publicKey.bytes();
    // The key's text may run over several lines, so just the part before its first line break is
    // looked for. Without a line break, substr takes the whole key.
    EXPECT_THAT(pages[0], HasSubstr(key.substr(0, key.find('\n'))));
    EXPECT_THAT(boxes.errors, testing::IsEmpty());
    EXPECT_FALSE(folder.exists(kUser + "enrolwizard.txt"));

    // The picture is made on demand, when the environment names a folder for it; otherwise the
    // test needs no external converter.
    if (const char* screenshots = std::getenv("DESK_SCREENSHOTS")) {
        QDir().mkpath(screenshots);
        EXPECT_TRUE(platform::runProcess(
            {"pdftoppm", {"-r", "60", "-png", "-singlefile", pdf, std::string(screenshots) + "/registration-form"}}));
    }
}

TEST_F(RequestForms, TellWhatIsMissingAndPrintTheRest)
{
    // Without its form, an empty file is printed all the same.
    EXPECT_THAT(printBatch(1), ElementsAre(""));
    // One message for the whole run, although two requests were waiting to be printed.
    EXPECT_THAT(boxes.errors, ElementsAre("Не найдена форма печати !"));

    // A request that cannot be read is told for each copy, and printed without what it would give.
    boxes.clear();
    installForm();
    // Row 1 is the second request. Its file is overwritten with text that is no request, while the
    // row keeps its name and passport data.
    module.mdSert.moveTo(1);
    module.mdSert.edit().pathReq = DOS2WIN(platform::storedPath(folder.write(kSend + "req2.pem", "не запрос")));
    module.mdSert.post();
    const std::vector<std::string> pages = printBatch(1);
    // Two requests in one copy. The empty page of the earlier batch is not among them, so the PDF
    // holds the latest batch.
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_THAT(pages[1], HasSubstr("Владелец ключа: Петрова Анна Сергеевна"));
    // The page still names the key's owner from the row, but the line filled from the request
    // stays without a name. The two searches do not overlap, since the first text has a word
    // between the label and the colon.
    EXPECT_THAT(pages[1], Not(HasSubstr("Владелец: Петрова")));
    EXPECT_THAT(boxes.errors, testing::Contains("Ошибка получения информации о текущем сертификате"));

    // Outside a batch the printing library takes nothing, and the user learns it.
    boxes.clear();
    printRequestForms(module, 1);
    EXPECT_THAT(boxes.errors, testing::Contains("Ошибка DLL печати"));
    EXPECT_FALSE(folder.exists(kUser + "enrolwizard.txt"));
}

}  // namespace
}  // namespace enrolwizard
