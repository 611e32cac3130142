// One workstation of the soak: it saves payment orders, signs them with both signatures, holds sessions with the bank
// and decodes the answers, in a random order, until it is killed.
//
//     soak_workstation INSTALLATION LOG TAG SEED [--drain]
//
// INSTALLATION is the stored path of the folder that holds DATA. Each order whose save the program confirmed is
// appended to LOG as a line "TAG-n", and synced, before the next step. With --drain it finishes what is left instead:
// it signs every order, holds sessions until the bank has nothing more, decodes every answer, and ends.

#include "account/query_table.h"
#include "account/user.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "platform/ui/application.h"
#include "shell/login/login.h"
#include "shell/rights/rights_base.h"
#include "shell/startup/program.h"
#include "tests/support/exchange/exchange.h"
#include "tests/support/full_disk.h"
#include "tests/support/user/message_boxes.h"

#include <QApplication>
#include <fmt/format.h>

#include <cstdio>
#include <random>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

using account::QueueBase;

/// The size of files beyond which writes come up short, while a step runs as on a full disk; at 0 none can grow.
constexpr std::uint64_t kSmallestLimit = 0;
constexpr std::uint64_t kLargestLimit = 96 * 1024;

class Workstation {
public:
    Workstation(std::string log, std::string tag, unsigned seed)
        : log_(std::move(log)), tag_(std::move(tag)), random_(seed)
    {}

    void runUntilKilled()
    {
        for (;;) {
            switch (random_() % 4) {
            case 0:
                onFullDiskSometimes([this] { saveOrders(1 + random_() % 4); });
                break;
            case 1:
                onFullDiskSometimes([] { std::ignore = test::Exchange::signWaiting(); });
                break;
            case 2:
                onFullDiskSometimes([] { std::ignore = holdSession(); });
                break;
            default:
                onFullDiskSometimes([] { std::ignore = test::Exchange::decodeAnswers(); });
            }
        }
    }

    /// True when all is done: nothing waits for a signature or for the bank, and every answer is decoded.
    static bool drain()
    {
        std::ignore = test::Exchange::signWaiting();
        for (int session = 0; session < 20; ++session) {
            if (holdSession() == 0 && countOf(QueueBase::Outgoing, isReady) == 0)
                break;
        }
        std::ignore = test::Exchange::decodeAnswers();
        return countOf(QueueBase::Outgoing, isReady) == 0 && countOf(QueueBase::Outgoing, needsSignature) == 0 &&
               countOf(QueueBase::Incoming, isUndecoded) == 0;
    }

private:
    template <typename Step>
    void onFullDiskSometimes(Step step)
    {
        if (random_() % 3 != 0)
            return step();
        const test::FullDisk disk(kSmallestLimit + random_() % (kLargestLimit - kSmallestLimit));
        step();
    }

    /// As the view engine saves a new document: its file under a fresh name, then its row.
    void saveOrders(int count)
    {
        for (int order = 0; order < count; ++order) {
            const std::string name = fmt::format("{}-{}", tag_, ++saved_);
            if (saveOrder(name))
                confirm(name);
        }
    }

    static bool saveOrder(const std::string& name)
    {
        return test::Exchange::queueOrder(orderText(name), "order " + name);
    }

    static std::string orderText(const std::string& name)
    {
        return fmt::format("[PAYMENT]\r\nDOC_NUM = 1\r\nDOC_DATE = 28.12.2026\r\nSUM = 1,00\r\nPAYEE = soak\r\n"
                           "PURPOSE = {}\r\n",
                           name);
    }

    /// Written before the next step, so that a kill cannot take back a confirmation that the log holds.
    void confirm(const std::string& name) const
    {
        const int file = open(log_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        const std::string line = name + "\n";
        if (file < 0 || write(file, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
            fdatasync(file) != 0) {
            std::fprintf(stderr, "cannot confirm %s\n", name.c_str());
            std::_Exit(2);
        }
        close(file);
    }

    static int holdSession() { return test::Exchange::runSession(); }

    static bool isReady(const account::QueueRow& row) { return row.status() == account::QueueStatus::Ready; }
    static bool needsSignature(const account::QueueRow& row) { return account::isInPreparation(row.status()); }
    static bool isUndecoded(const account::QueueRow& row) { return row.dest().empty(); }

    static int countOf(QueueBase base, bool (*test)(const account::QueueRow&))
    {
        int count = 0;
        account::QueryTable table(base);
        for (bool found = table.getFirst(); found; found = table.getNext())
            count += test(table.row()) ? 1 : 0;
        return count;
    }

    const std::string log_;
    const std::string tag_;
    std::mt19937 random_;
    int saved_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: soak_workstation INSTALLATION LOG TAG SEED [--drain]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", false);
    setenv("QT_LOGGING_RULES", "default.warning=false", false);  // the offscreen platform's remarks
    const QApplication application(argc, argv);
    ui::setUpApplication();
    test::MessageBoxes boxes;  // nobody answers them

    account::setDefaultPath(argv[1]);
    if (!shell::bindLibraries() || !shell::logIn(shell::kDefaultProfile, {std::string(shell::kAdministrator), ""}) ||
        !core::getFunction(contracts::kQueueLibrary, contracts::kLoadCryptoDll)()) {
        std::fprintf(stderr, "the workstation cannot log in\n");
        return 2;
    }
    boxes.install();  // logging in set the host's own, which would wait for somebody to close them

    int code = 0;
    if (argc > 5 && std::string_view(argv[5]) == "--drain")
        code = Workstation::drain() ? 0 : 1;
    else
        Workstation(argv[2], argv[3], static_cast<unsigned>(std::stoul(argv[4]))).runUntilKilled();
    shell::closeData();
    return code;
}
