// The practice order, marked in the real shell and printed to a PDF through its script and its form.

#include "account/user.h"
#include "bench/harness/application.h"
#include "bench/harness/comparison.h"
#include "contracts/document_lists.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/printing/pdf_capture.h"
#include "tests/support/shell/practice.h"
#include "tests/support/user/user_folder.h"

#include <QKeyEvent>

namespace {

// A double because benchmark counters hold doubles. It is 200 million bytes, and memoryLimit
// reports it as the fixed side of the memory comparison.
constexpr double kMemoryLimit = 200e6;

// The single %d receives the order number, so the queued orders differ only in DOC_NUM. A literal
// percent sign added here would have to be doubled.
constexpr std::string_view kOrder = "[PAYMENT]\r\nDOC_NUM = %d\r\nDOC_DATE = 14.03.2025\r\nSUM = 1,234-50\r\n"
                                    "PAYER = ООО \"Северная мануфактура\"\r\nPAYER_ACC = 40702810500000012345\r\n"
                                    "PAYER_BANK = АО \"Учебный банк\"\r\nPAYEE = ООО \"Тихая гавань\"\r\n"
                                    "PAYEE_ACC = 40702810900000055501\r\nPAYEE_BANK = ПАО \"Озерный банк\"\r\n"
                                    "PURPOSE = Аренда за май по договору N 7. В том числе НДС\r\n"_dos;

// Stops at the first failure and leaves the orders queued before it in place. Order 7 goes to
// c00007.req.
bool queueOrders(int count)
{
    for (int number = 1; number <= count; ++number) {
        const std::string path = account::getSendPath() + formatText("c%05d.req", number);
        // The file is written before the task that names its path, and a failed write skips the
        // task.
        if (!platform::writeFile(path, formatText(kOrder, number)) ||
            !account::appendTask(path, test::UserFolder::kPaymentType, "", account::QueueBase::Outgoing))
            return false;
    }
    return true;
}

void printAll(test::RunningShell& shell)
{
    contracts::DocumentList& list =
        core::getFunction(contracts::kDocumentsLibrary, contracts::kGetCurrentStd)()->list();
    list.showList();
    QKeyEvent markAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    // sendEvent returns after the key has been handled, so the marks are set before Print goes
    // out. It does not take ownership, which lets the event live on the stack.
    QApplication::sendEvent(&list.widget(), &markAll);
    shell.send(contracts::Command::Print);
}

enum class Cost { Time, Memory };

// The lambda copies both arguments, because it runs after batch has returned.
bench::Measurement batch(int orders, Cost cost)
{
    return [=](benchmark::State& state) {
        const bench::Application application;
        const test::Practice practice;
        test::RunningShell shell(practice);
        if (!queueOrders(orders))
            return state.SkipWithError("the queue was not filled");
        shell.select("WORK");

        const printing::PdfCapture capture(practice.path("orders.pdf"));
        // The value is dropped: the call is there for the sake of the reading after the loop.
        bench::takePeakBytes();
        for ([[maybe_unused]] auto _ : state)
            printAll(shell);
        if (cost == Cost::Memory)
            state.counters[bench::kBytesCounter] = bench::takePeakBytes();

        // An unreadable file becomes an empty string, so it fails the page count below instead of
        // passing unnoticed.
        const QByteArray pdf =
            QByteArray::fromStdString(platform::readFile(practice.storedPath("orders.pdf")).value_or(""));
        // One page is expected for each order. The newline in the pattern keeps the page tree's
        // "/Type /Pages" out of the count.
        if (pdf.count("/Type /Page\n") != orders)
            state.SkipWithError("not every order was printed");
    };
}

void memoryLimit(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state)
        state.counters[bench::kBytesCounter] = kMemoryLimit;
}

const bench::Comparison growth{"printing: a batch of 1,000 orders against 100", batch(1'000, Cost::Time),
                               batch(100, Cost::Time), 15};
const bench::Comparison memory{"printing: the process with 1,000 orders against its limit", batch(1'000, Cost::Memory),
                               memoryLimit, 1};

}  // namespace
