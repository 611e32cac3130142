/*
 * Drives the exported entry points of the registration letter: showing it, giving its quick view
 * and printing it. The fixture builds a real letter, with the message in XML and the certificate
 * requests attached, and puts it in the send folder. Showing or printing the letter unpacks the
 * requests into the user's folder for the time of the call, and the tests check that they are gone
 * afterwards. A window opened by an entry point is modal, so the step that looks at it and closes
 * it is queued before the call.
 */
#include "enrol/wizard/request_viewer.h"

#include "account/user.h"
#include "contracts/document_lists.h"
#include "contracts/document_type.h"
#include "crypto/providers/shared/registration_request.h"
#include "kernel/data/binding/binding.h"
#include "kernel/report/compiled_form.h"
#include "platform/certs/request.h"
#include "platform/certs/tests/support/pki.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/printing/pdf_capture.h"
#include "tests/support/pdf/pdf_text.h"
#include "tests/support/qt/windows.h"
#include "tests/support/user/user_folder.h"
#include "tools/stencilc/compiler.h"
#include "view/host.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <gmock/gmock.h>

// The entry points are declared here by hand, so a change to their parameters has to be repeated
// in these declarations.
EXPORTED contracts::ShowResult _showTask(int type, std::string_view fileName, std::string_view folder,
                                         std::string_view comment, bool exact);
EXPORTED bool _QUICK_VIEW(core::DTable& row, std::string_view path, bool exact, int lineLimit,
                          const contracts::AddLine& addLine);
EXPORTED bool _PRINT_DOC(core::DTable& row, std::string_view path, std::string_view outputPath, bool exact,
                         const contracts::AddFile& addFile, const contracts::IsCancelled& isCancelled);

namespace enrolwizard {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The document type passed to _showTask. With a file name the call opens the viewer, and with an
// empty one it runs the wizard.
constexpr int kRegistrationLetter = 264;

/// A registration letter of two signatures in the send folder, as the wizard queues it.
class RequestViewer : public testing::Test, protected test::UserFolder {
protected:
    // Builds the letter from the inside out: a request for each owner, the message that names
    // their files, and the letter around both. The file name is what ties the parts together, as
    // it appears in the signature, in the attachment and in the role.
    RequestViewer()
    {
        providers::RegistrationMessage message{.type = "NEW_REGISTRATION_REQ"};
        std::vector<providers::LetterAttachment> requests;
        for (const auto& [owner, file, role] :
             {std::tuple{"Иванов Иван Петрович", "c00001.req", 1}, {"Петрова Анна Сергеевна", "c00002.req", 2}}) {
            // Both signatures carry the same uid, so a role can find its signature by the file
            // name but not by the uid. The date is the zero date that the request reader takes for
            // no date.
            message.signatures.push_back({.uid = "{00000000-0000-0000-0000-000000000001}"_win,
                                          .uniqueName = platform::winFromUtf8(owner),
                                          .fileName = file,
                                          .issueDate = "30.12.1899"_win});
            const auto request =
                platform::certs::makeRequest(pki.authority().keys(), test::subjectNamed(owner)).value();
            requests.push_back({file, request});
            roles.push_back({role, file});
        }
        message.organisations.push_back({.fullName = "ООО \"Ромашка & сыновья\""_win, .roles = roles});
        const auto letter =
            providers::registrationLetter(providers::registrationMessageXml(message), requests, "Запрос"_dos);
        folder.write(kSend + "c00005.req", letter.value());
        // Kept so that a test can compare an unpacked file with the attached request byte for
        // byte.
        requestBytes = requests[0].bytes;
    }

    // Looks in the user's folder itself. The letter, which has the same extension, lies in the
    // send folder and is not counted. A file that cannot be read still adds an empty text, so it
    // shows up in the number of files.
    [[nodiscard]] std::vector<std::string> extractedRequests() const
    {
        std::vector<std::string> found;
        for (const platform::FileInfo& file : platform::listFolder(account::getUserPath(), "*.req"))
            found.push_back(platform::readFile(account::getUserPath() + file.name).value_or(""));
        return found;
    }

    // Reads the model and not the painted cells, so rows scrolled out of view are included.
    static std::vector<std::string> column(const QTableView& grid, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            texts.push_back(grid.model()->index(row, column).data().toString().toStdString());
        return texts;
    }

    test::Pki pki;
    std::vector<providers::MessageRole> roles;
    std::string requestBytes;
    test::ModalScript script;
};

TEST_F(RequestViewer, ShowsTheSignaturesWithTheirRolesWhileTheRequestsAreOut)
{
    // The checks run inside the step because the unpacked requests exist just while the window is
    // open. The click at the end closes the window and lets _showTask return.
    script.then([this](QWidget& viewer) {
        EXPECT_EQ(viewer.windowTitle(), "Просмотр запроса");
        const auto* grid = viewer.findChild<QTableView*>("rolesGrid");
        ASSERT_TRUE(grid);
        EXPECT_THAT(column(*grid, 0), ElementsAre("Иванов Иван Петрович", "Петрова Анна Сергеевна"));
        // The message gives the roles as 1 and 2, and the grid shows them as words.
        EXPECT_THAT(column(*grid, 1), ElementsAre("Первая", "Вторая"));
        EXPECT_THAT(test::labelsOf(viewer).toStdString(), HasSubstr("Количество копий"));
        EXPECT_THAT(extractedRequests(), testing::Contains(requestBytes));
        EXPECT_EQ(extractedRequests().size(), 2U);
        test::saveScreenshot(viewer, "enrolwizard-request-viewer");
        test::clickButton(viewer, "Выход");
    });
    // Failed is the expected result even though the viewer opened: looking at a letter and leaving
    // creates nothing.
    EXPECT_EQ(_showTask(kRegistrationLetter, "c00005.req", account::getSendPath(), {}, false),
              contracts::ShowResult::Failed);
    EXPECT_THAT(extractedRequests(), IsEmpty());
    EXPECT_THAT(boxes.errors, IsEmpty());
}

// The certificate module writes its own kind of letter, with a single signature and the sign
// number beside it in place of a list of roles. The viewer has to show it in the same grid.
TEST_F(RequestViewer, ReadsTheCertificateModulesRequestLetter)
{
    providers::RegistrationRequest request;
    request.signature = {"{0A}"_win, "Сидоров Петр Ильич"_win, "c00009.req"};
    request.organization = "ООО Лютик"_win;
    request.signNumber = 2;
    const std::string bytes =
        platform::certs::makeRequest(pki.authority().keys(), test::subjectNamed("Сидоров Петр Ильич")).value();
    folder.write(kSend + "c00010.req",
                 providers::requestLetter(providers::registrationRequestXml(request), "c00009.req", bytes, "Запрос"_dos)
                     .value());
    // The bytes are captured by reference, which holds because _showTask runs the step before this
    // test's locals go away.
    script.then([&bytes, this](QWidget& viewer) {
        const auto* grid = viewer.findChild<QTableView*>("rolesGrid");
        EXPECT_THAT(column(*grid, 0), ElementsAre("Сидоров Петр Ильич"));
        EXPECT_THAT(column(*grid, 1), ElementsAre("Вторая"));
        EXPECT_THAT(extractedRequests(), ElementsAre(bytes));
        test::clickButton(viewer, "Выход");
    });
    _showTask(kRegistrationLetter, "c00010.req", account::getSendPath(), {}, false);
    EXPECT_THAT(extractedRequests(), IsEmpty());
}

// No step is queued for the first two calls, since they must end with a message before a window
// opens. A name that climbs out of the folder gets the same answer as a missing file.
TEST_F(RequestViewer, TellsALetterThatCannotBeReadAndOpensOneWithoutAMessageEmpty)
{
    EXPECT_EQ(_showTask(kRegistrationLetter, "missing.req", account::getSendPath(), {}, false),
              contracts::ShowResult::Failed);
    EXPECT_EQ(_showTask(kRegistrationLetter, "..\\c00005.req", account::getSendPath(), {}, false),
              contracts::ShowResult::Failed);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка чтения запроса", "Ошибка чтения запроса"));

    // A letter with nothing but its first line can be read, so the viewer opens with an empty
    // grid.
    folder.write(kSend + "c00006.req", "@-ZBR_ADM\r\n");
    script.then([](QWidget& viewer) {
        EXPECT_EQ(viewer.findChild<QTableView*>("rolesGrid")->model()->rowCount(), 0);
        test::clickButton(viewer, "Выход");
    });
    _showTask(kRegistrationLetter, "c00006.req", account::getSendPath(), {}, false);
}

TEST_F(RequestViewer, CreatesALetterByRunningTheWizard)
{
    // The main module is a setting of the process, so the old name is kept and put back for the
    // tests that follow.
    const std::string mainModule = wxf::getMainModule();
    wxf::setMainModule("frontdesk.dll");
    script.then([](QWidget& wizard) {
        EXPECT_EQ(wizard.windowTitle(), "Мастер перехода на новые ключи криптографии");
        test::clickButton(wizard, "Выход");
    });
    // The empty file name asks for a new letter. Leaving the wizard at once creates none, hence
    // Failed.
    EXPECT_EQ(_showTask(kRegistrationLetter, {}, account::getSendPath(), {}, false), contracts::ShowResult::Failed);
    wxf::setMainModule(mainModule);
}

// The line names the kind of letter and nothing of its contents, and it is given even with a line
// limit of 0.
TEST_F(RequestViewer, GivesOneQuickViewLine)
{
    std::vector<std::string> lines;
    EXPECT_TRUE(_QUICK_VIEW(queue(), folder.path(kSend + "c00005.req"), false, 0,
                            [&lines](std::string_view line) { lines.push_back(platform::toUtf8(line)); }));
    EXPECT_THAT(lines, ElementsAre("Мастерский запрос"));
}

TEST_F(RequestViewer, PrintsTheFormsIntoTheListsBatch)
{
    // Installs the form as the viewer's printing looks for it, compiled from the script of the
    // starter installation.
    const auto source =
        platform::readFile(platform::storedPath(test::sourcePath("starter/installation/DATA/enrolwizard.stencil")));
    folder.write(kData + "enrolwizard.sds", core::sds::encode(stencilc::compileScript(platform::dosFromUtf8(*source))));
    writeText(kUser + "printer.ini", "[PAGE_END]\nCommand = @PAGE_END\n");
    // The capture has to exist before the batch starts, so that the batch prints into its file.
    const printing::PdfCapture capture(folder.path("printed.pdf"));

    // The lists open the batch, print a payment order and then the letter, and close it.
    auto* start = core::getFunction("docdesk.dll", contracts::kStartGenerate);
    auto* addFile = core::getFunction("docdesk.dll", contracts::kAddGenFile);
    auto* stop = core::getFunction("docdesk.dll", contracts::kStopGenerate);
    ASSERT_TRUE(start && addFile && stop) << core::getDLLError();
    start({});
    addFile(writeText(kUser + "order.txt", "Платежное поручение"));
    // Neither callback is given. The forms go into the batch that is already open, behind the
    // payment order.
    EXPECT_TRUE(_PRINT_DOC(queue(), platform::storedPath(folder.path(kSend + "c00005.req")), {}, false, {}, {}));
    stop();

    const auto pages = test::pdfTexts(capture.file());
    // One page for the payment order, then two requests in two copies: 1 + 2 * 2 = 5. The set is
    // repeated as a whole, so the first owner is on pages 1 and 3 and the second on pages 2 and 4.
    ASSERT_EQ(pages.size(), 5U);
    EXPECT_EQ(pages[0], "Платежное поручение");
    for (const int page : {1, 3})
        EXPECT_THAT(pages[page], HasSubstr("Владелец ключа: Иванов Иван Петрович")) << page;
    for (const int page : {2, 4})
        EXPECT_THAT(pages[page], HasSubstr("Владелец ключа: Петрова Анна Сергеевна")) << page;
    EXPECT_THAT(pages[1], HasSubstr("Организация: ООО \"Ромашка & сыновья\""));
    EXPECT_THAT(extractedRequests(), IsEmpty());
    EXPECT_THAT(boxes.errors, IsEmpty());
}

}  // namespace
}  // namespace enrolwizard
