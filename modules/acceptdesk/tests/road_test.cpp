// A demand's road through the real screens, over the practice installation.

#include "account/auxiliary_bases.h"
#include "account/query_table.h"
#include "account/user.h"
#include "contracts/document_type.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "platform/printing/pdf_capture.h"
#include "starter/practicebank/server.h"
#include "tests/support/pdf/pdf_text.h"
#include "tests/support/qt/windows.h"
#include "tests/support/shell/practice.h"

#include <QLineEdit>
#include <gmock/gmock.h>

namespace {

using account::QueueBase;
using contracts::Command;
using contracts::ProcessResult;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kAcceptanceType = 41;
constexpr int kRefusalType = 42;
// Signed by "bank", with nothing between DEMAND and the line break, which is where a refusal puts
// its reason.
constexpr char kRequest[] = "*bank|DEMAND\n[DEMAND]\r\nDOC_NUM = 3\r\nSUM = 100\r\n";

class Demands : public testing::Test {
protected:
    Demands() { shell.select("SENDED"); }

    static account::QueueRow row(QueueBase base = QueueBase::Outgoing) { return account::openBase(base)->row(); }
    // A file that cannot be read comes back as an empty text, so a comparison fails instead of the
    // test crashing.
    static std::string prepared() { return platform::readFile(account::getSendPath() + row().source()).value_or(""); }

    // Calls the desk through its library name and procedure, on whatever incoming row is current,
    // so receive() or a positioning call has to come first.
    static ProcessResult process()
    {
        return core::getFunction("acceptdesk.dll", contracts::kProcDoc)(row(QueueBase::Incoming).table());
    }

    // Successive calls reuse the name a.ans, so a later demand replaces the bytes of an earlier
    // one. A failed assertion here leaves this helper, not the test that called it.
    static void receive(int type, std::string_view bytes)
    {
        const std::string path = account::getRecievePath() + "a.ans";
        ASSERT_TRUE(platform::writeFile(path, bytes) && account::appendTask(path, type, "N 3", QueueBase::Incoming));
        // Relies on the appended task being the current row of the incoming base.
        row(QueueBase::Incoming).setDest("a.ans");
    }

    // Adds one signature; a document that needs two takes two calls with different signers.
    static void signAs(std::string_view signer)
    {
        core::getFunction(contracts::kQueueLibrary, contracts::kMakeOneCode)(QueueBase::Outgoing, signer,
                                                                             test::Practice::kPassPhrase);
    }

    static void exchangeWith(const practicebank::Server& server)
    {
        // The server picks a free port itself, so the settings must get the actual number before
        // the session starts.
        account::getZBR_INIT()->setRec("VOR").add("port", std::to_string(server.port()));
        EXPECT_EQ(core::getFunction(contracts::kSessionLibrary,
                                    contracts::kCallMakeSeance)("Директор"_dos, test::Practice::kPassPhrase),
                  0);
    }

    // The steps are queued before the command is sent, because the form is modal and send() does
    // not return until it closes. Clicking the button in the first step opens the dialog that the
    // second one answers, where the line break confirms the typed reason.
    void refuse(test::ModalScript& script)
    {
        script
            .then([](QWidget& form) {
                test::saveScreenshot(form, "letters-demand");
                test::clickButton(form, "Отказать");
            })
            .then([](QWidget& dialog) {
                test::typeText("Нет договора");
                test::saveScreenshot(dialog, "letters-refusal");
                test::typeText("\n");
            });
        shell.send(Command::Edit);
    }

    // Declared before the shell, which is built from it and must be destroyed first.
    const test::Practice practice;
    test::RunningShell shell{practice};
};

TEST_F(Demands, RefusalAndItsCancellationChangeFileAndRowTogether)
{
    test::ModalScript script;
    receive(practicebank::kDemandType, kRequest);
    EXPECT_EQ(process(), ProcessResult::Consumed);
    shell.select("WORK");

    script.then([](QWidget& form) {
        EXPECT_EQ(form.findChild<QLineEdit*>("sign1")->text(), "bank");
        EXPECT_FALSE(test::findButton(form, "Отказать"));
        test::clickButton(form, "Закрыть");
    });
    shell.send(Command::View);

    // The click on the refusal button returns once the second step has cancelled the dialog; then
    // the form is closed, and the file must be unchanged to the byte.
    script
        .then([](QWidget& form) {
            test::clickButton(form, "Отказать");
            test::clickButton(form, "Закрыть");
        })
        .then([](QWidget& dialog) { test::clickButton(dialog, "Отменить"); });
    shell.send(Command::Edit);
    EXPECT_EQ(prepared(), kRequest);

    refuse(script);
    // The reason goes straight after the type name and before the line break, and the row's type
    // and comment have to change along with the file.
    EXPECT_THAT(prepared(), testing::StartsWith("*bank|DEMANDНет договора\n["_dos));
    EXPECT_EQ(std::pair(row().type(), row().comment()), std::pair(kRefusalType, std::string("Отказ N 3"_dos)));

    script.then([](QWidget& form) { test::clickButton(form, "Отменить отказ"); });
    shell.send(Command::Edit);
    EXPECT_EQ(prepared(), kRequest);
    EXPECT_EQ(std::pair(row().type(), row().comment()), std::pair(kAcceptanceType, std::string("N 3")));

    // The capture has to exist before the print command. SUM = 100 is expected on paper as "1-00".
    const printing::PdfCapture capture(practice.path("demand.pdf"));
    shell.send(Command::Print);
    EXPECT_THAT(test::pdfTexts(capture.file()), ElementsAre(testing::AllOf(HasSubstr("1-00"), HasSubstr("bank"))));
    EXPECT_THAT(platform::draftsIn(account::getUserPath()), testing::IsEmpty());
    // Each() also holds for an empty list, so the lock file may be there or not, but no other
    // temporary file may remain.
    EXPECT_THAT(platform::listFolder(account::getUserPath(), "*.tmp"),
                testing::Each(testing::Field(&platform::FileInfo::name, "zbr_lock.tmp")));
}

TEST_F(Demands, RequestThatCannotBeForwardedIsKept)
{
    test::ModalScript script;
    // The first text has no known form character; the second has one, but lacks the [DEMAND]
    // section. Each has its own message, and both leave the demand in place.
    const struct {
        const char *bytes, *message;
    } cases[] = {{"noise", "Не поддерживаемый формат запроса"}, {"*DEMAND\n[OTHER]", "Ошибка чтения запроса"}};
    for (const auto& [bytes, message] : cases) {
        receive(practicebank::kDemandType, bytes);
        script.answer(message);
        EXPECT_EQ(process(), ProcessResult::Keep);
    }
    // A file name that leads out of the received folder ends in a copy error, and the row is kept.
    row(QueueBase::Incoming).setDest("..\\zbr.ini");
    script.answer("Ошибка копирования");
    EXPECT_EQ(process(), ProcessResult::Keep);

    // A type other than a demand is archived without a message. The folder check covers the
    // earlier cases too: none of them may have left a prepared request.
    receive(kAcceptanceType, kRequest);
    EXPECT_EQ(process(), ProcessResult::Archive);
    EXPECT_THAT(platform::listFolder(account::getSendPath(), "*.req"), testing::IsEmpty());
}

TEST_F(Demands, OnlyADemandThatWasPrintedIsRead)
{
    const auto receipts = [] { return account::openRiBase()->getRecNum(); };
    const printing::PdfCapture capture(practice.path("demand.pdf"));
    receive(practicebank::kDemandType, "*DEMAND\n[OTHER]");
    // The flag "1" marks the row as unread, and it must be stored before the shell prints from the
    // table.
    row(QueueBase::Incoming).setReadFlag("1");
    ASSERT_TRUE(account::openBase(QueueBase::Incoming)->updateRecord());
    shell.select("CODE");
    shell.send(Command::Print);
    EXPECT_TRUE(row(QueueBase::Incoming).isUnread());
    EXPECT_EQ(receipts(), 0);

    // Only the file is replaced; the row stays the same, so the change in its flag and the one
    // receipt come from the successful print.
    ASSERT_TRUE(platform::writeFile(account::getRecievePath() + "a.ans", kRequest));
    shell.send(Command::Print);
    EXPECT_THAT(test::pdfTexts(capture.file()), ElementsAre(HasSubstr("1-00")));
    EXPECT_FALSE(row(QueueBase::Incoming).isUnread());
    EXPECT_EQ(receipts(), 1);
}

// One signature leaves the acceptance waiting for the second. Refusing changes the text that was
// signed, so the row goes back to needing both and loses its signed file's name.
TEST_F(Demands, RefusalDropsTheSignatureOfTheAcceptance)
{
    test::ModalScript script;
    receive(practicebank::kDemandType, kRequest);
    ASSERT_EQ(process(), ProcessResult::Consumed);
    signAs("Директор"_dos);
    ASSERT_EQ(row().status(), account::QueueStatus::NeedsSecondSignature);

    shell.select("WORK");
    refuse(script);
    EXPECT_EQ(row().type(), kRefusalType);
    EXPECT_EQ(row().status(), account::QueueStatus::NeedsBothSignatures);
    EXPECT_EQ(row().dest(), "");
}

TEST_F(Demands, BankGetsTheReasonForRefusingItsDemand)
{
    practicebank::Server server(practice.storedPath("BANK"), practicebank::kAnyPort);
    server.bank().queueSampleDemand();
    exchangeWith(server);

    // Moves to the row that the session has just added, as decoding and processing work on the
    // current one.
    ASSERT_TRUE(account::openBase(QueueBase::Incoming)->getLast());
    ASSERT_EQ(row(QueueBase::Incoming).type(), practicebank::kDemandType);
    core::getFunction(contracts::kQueueLibrary, contracts::kMakeOneDecode)(QueueBase::Incoming, "Директор"_dos,
                                                                           test::Practice::kPassPhrase);
    ASSERT_EQ(process(), ProcessResult::Consumed);
    shell.select("WORK");
    {
        // The script's scope ends with the refusal, before the signing and the second session.
        test::ModalScript script;
        refuse(script);
    }

    signAs("Директор"_dos);
    signAs("Бухгалтер"_dos);
    exchangeWith(server);
    // Contains() allows for other documents at the bank; the one sought must open with the
    // demand's signer, the type name and the typed reason.
    EXPECT_THAT(server.bank().documents(),
                testing::Contains(testing::Field(&practicebank::Document::content,
                                                 testing::StartsWith("*Учебный банк|DEMANDНет договора\n"_dos))));
}

}  // namespace
