#pragma once

#include "account/queue_bases.h"
#include "starter/practicebank/server.h"
#include "tests/support/shell/practice.h"

namespace test {

/// A practice installation whose bank is running, and whose administrator is logged in. Link exchange_test_support.
class Exchange {
public:
    static inline const std::string kDirector = "Директор"_dos;
    static inline const std::string kAccountant = "Бухгалтер"_dos;

    /// The crypto module by its short name, as mkinstall --crypto takes it.
    explicit Exchange(std::string_view crypto = starter::InstallOptions().crypto);

    /// Queues a document and signs it with both keys, which makes it ready for the bank.
    static void prepare(int type, std::string_view content);

    // The steps of the road as the screens take them, for many documents at once.

    /// A payment order saved by the view engine's own code: its file under a fresh name, then its row.
    [[nodiscard]] static bool queueOrder(std::string_view content, std::string_view comment = "order");

    /// Both signatures to every row that waits for them, as two people give them; nothing while another workstation
    /// signs. Gives the number of rows that are ready for the bank afterwards.
    static int signWaiting();

    /// Every answer not yet decoded; nothing while another workstation decodes. Gives the number decoded.
    static int decodeAnswers();

    /// One unattended session with the real modules, its messages on the standard error; gives its code.
    static int runSession();

    /// One field of every row.
    [[nodiscard]] static std::vector<std::string> columnOf(account::QueueBase base, std::string_view column);

    [[nodiscard]] practicebank::Bank& bank() { return server.bank(); }

    const Practice practice;
    practicebank::Server server;
    std::optional<LoggedIn> person;
};

}  // namespace test
