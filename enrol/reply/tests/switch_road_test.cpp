#include "account/user.h"
#include "enrol/reply/switch_signal.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "starter/practicebank/documents.h"
#include "tests/support/exchange/exchange.h"
#include "tests/support/user/message_boxes.h"

#include <gmock/gmock.h>

namespace enrolreply {
namespace {

using account::QueueBase;
using testing::ElementsAre;

constexpr std::string_view kOrder = "[PAYMENT]\r\nDOC_NUM = 7\r\nSUM = 100\r\n";
constexpr std::string_view kUnusedPort = "1";

TEST(SwitchRoad, TheNextSessionCallsTheNewServer)
{
    test::Exchange exchange;
    account::getZBR_INIT()->setRec("VOR").add("port", kUnusedPort);  // the bank has moved
    ASSERT_TRUE(account::saveSettings());
    test::Exchange::prepare(practicebank::kPaymentType, kOrder);
    test::Exchange::runSession();
    ASSERT_THAT(test::Exchange::columnOf(QueueBase::Outgoing, "STAT"), ElementsAre("0"));

    const std::string signal = account::getRecievePath() + "signal.dat";
    ASSERT_TRUE(platform::writeFile(signal, "[Host]\r\nHOST = 127.0.0.1\r\nPORT = " +
                                                std::to_string(exchange.server.port()) + "\r\nNAME = Bank\r\n"));
    test::MessageBoxes boxes;
    ASSERT_EQ(applySwitchSignal(signal), 0);
    EXPECT_THAT(boxes.messages,
                ElementsAre("Настройка программы на использование новой системы шифрования выполнено успешно !"));

    ASSERT_EQ(test::Exchange::runSession(), 0);
    EXPECT_THAT(test::Exchange::columnOf(QueueBase::Outgoing, "STAT"), ElementsAre("1"));
    EXPECT_EQ(exchange.bank().documents().size(), 1U);
}

}  // namespace
}  // namespace enrolreply
