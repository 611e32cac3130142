// A payment order over the modem line, from the session window, to the bank and back.

#include "starter/modembank/bank_office.h"
#include "tests/road/office.h"

#include "platform/os/file_system.h"

#include <thread>

namespace road {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

class ModemRoad : public Office {
protected:
    ModemRoad()
    {
        practice.configure("SetMod", "SEANS_ID", "sModem");
        // The session window then waits for its report to be read.
        practice.configure("Interface", "AutoSeans", "0");
        line_ = std::jthread([this](const std::stop_token& stop) { lineServer_.serve(office_, options_, stop); });
        while (!platform::exists(linePath_))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    ~ModemRoad() override
    {
        line_.request_stop();
        line_.join();
    }

private:
    modembank::BankOffice office_{bank()};
    modembank::HostOptions options_;
    std::string linePath_ = practice.storedPath("BANK/modem-line");
    modembank::Line lineServer_{linePath_};
    std::jthread line_;
};

TEST_F(ModemRoad, AnOrderSignedInTheWindowTravelsByModemAndItsAnswerComesBack)
{
    constexpr char kPayee[] = "ООО \"Дальняя связь\"";
    firstDay([&] {
        dialogs.then([&](QWidget& form) {
            test::typeText("1234-56\t\t");
            test::typeText(QStringList{kPayee, "0000555122", "000001001", "40702810900000055501", "049999702",
                                       "30101810500000000702", "ПАО \"Озерный банк\"", "За связь"}
                               .join('\t'));
            test::clickButton(form, "Сохранить");
        });
        choose("Создать", {"Платежные документы", "Платежное поручение"});
        sign(kAccountant);
        focusRow(kPayee);
        sign(kDirector);

        goTo(kSession);
        ASSERT_THAT(rows(), ElementsAre(IsAbout(kPayee)));
        exchange("road-modem-session");

        const auto orders = documentsAtBank(practicebank::kPaymentType);
        ASSERT_EQ(orders.size(), 1U);
        EXPECT_THAT(orders[0].signers, ElementsAre("Директор", "Бухгалтер"));
        EXPECT_THAT(orders[0].content, AllOf(HasSubstr("1,234-56"), HasSubstr(kPayee)));
        EXPECT_THAT(rows(), ElementsAre(IsAbout("Добро пожаловать"),
                                        AllOf(IsAbout("N 1: принято"), Field(&Row::receipt, orders[0].receiptId))));
        leave({"не прочитанные"});
    });
}

}  // namespace
}  // namespace road
