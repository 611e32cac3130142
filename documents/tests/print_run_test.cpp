#include "documents/tests/list_fixture.h"
#include "platform/printing/pdf_capture.h"
#include "tests/support/pdf/pdf_text.h"

namespace docdesk {
namespace {

class PrintRun : public ListFixture {
protected:
    void receive(int type, std::string_view text)
    {
        setColumn("DEST", queueDocument(type, text, text, QueueBase::Incoming), QueueBase::Incoming);
    }

    const std::string pdf = folder.path("printed.pdf");
    printing::PdfCapture capture{pdf};
};

TEST_F(PrintRun, PrintsTheMarkedDocumentsThatHaveFilesAsOneJob)
{
    addType({{"TYPE", "40"}, {"MENU", "99"}});
    receive(kPaymentAnswerType, "first");
    receive(40, "special without a script");
    queueDocument(kPaymentAnswerType, "not decoded", {}, QueueBase::Incoming);
    receive(kPaymentAnswerType, "second");
    receive(kPaymentAnswerType, "not marked");
    show(QueueBase::Incoming);
    markFromTop(4);

    send(Command::Print);
    EXPECT_EQ(capture.jobs(), 1);
    EXPECT_THAT(test::pdfTexts(pdf), ElementsAre(testing::HasSubstr("first"), testing::HasSubstr("second")));
    EXPECT_THAT(markedRows(list()), IsEmpty());
    EXPECT_THAT(boxes.errors, IsEmpty());
}

}  // namespace
}  // namespace docdesk
