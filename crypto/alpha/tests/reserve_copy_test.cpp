#include "account/queue_row.h"
#include "account/user.h"
#include "crypto/alpha/tests/certificate_user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/carrier.h"
#include "platform/certs/certificate.h"
#include "platform/certs/keys.h"
#include "platform/certs/tests/support/token_reader.h"
#include "platform/os/file_system.h"
#include "tests/support/qt/windows.h"

#include <QLineEdit>

namespace sealalpha {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ReserveCopy : public CertificateUser {
protected:
    ReserveCopy() { platform::certs::setCarrierFolders({folder.path("floppy/")}); }
    ~ReserveCopy() override { platform::certs::setCarrierFolders({}); }

    [[nodiscard]] static std::size_t keysOn(const std::string& carrier)
    {
        const auto keys = platform::certs::listKeys(carrier);
        return keys ? keys->size() : 0;
    }
};

TEST_F(ReserveCopy, OfAFolderSignsAsTheOriginalDoes)
{
    const std::string reserve = folder.path("reserve/");
    ASSERT_EQ(entry(contracts::kMakeReserveCopy)(director.carrier, reserve), 0);
    EXPECT_THAT(boxes.messages, ElementsAre("Резервное копирование выполнено успешно."));
    EXPECT_EQ(keysOn(reserve), 1U);

    // The signature now finds its key, and its authority, on the reserve only.
    account::getZBR_INIT()->get("KeyMP")->get(0)->add("KeyPath", reserve);
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
    signAs(kDirector);
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_EQ(account::QueueRow(queue()).status(), account::QueueStatus::NeedsSecondSignature);
}

TEST_F(ReserveCopy, OntoATokenAsksItsPinOnceAndNamesItsFilesByNumber)
{
    test::TokenReader reader("4711");
    test::ModalScript script;
    const auto typePin = [](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Ввод пароля для доступа к eToken");
        test::typeText("4711\n");
    };
    script.then(typePin).then(typePin);
    ASSERT_EQ(entry(contracts::kMakeReserveCopy)(director.carrier, "etoken:\\0001\\"), 0);
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_TRUE(reader.holds("A000/0001/0001"));
    EXPECT_TRUE(reader.holds("A000/0001/CA00/0001"));

    // The PIN went with the closed library: the copy is read after a second question.
    EXPECT_EQ(keysOn("etoken:\\0001\\"), 1U);
    EXPECT_EQ(platform::certs::certificateFiles("etoken:\\0001\\ca00").size(), 1U);
}

TEST_F(ReserveCopy, OntoATokenThatRefusesThePinReportsTheLibraryCode)
{
    test::TokenReader reader("4711");
    test::ModalScript script;
    script.then([](QWidget&) { test::typeText("1111\n"); });
    EXPECT_EQ(entry(contracts::kMakeReserveCopy)(director.carrier, "etoken:\\0001\\"), 215);
    EXPECT_THAT(boxes.errors,
                ElementsAre("Ошибка библиотеки MessagePro [215] при операции Копирование ключевого носителя"));
    EXPECT_FALSE(reader.holds("A000/0001/0001"));
}

TEST_F(ReserveCopy, FromTheFloppyToItselfWipesNothing)
{
    ASSERT_EQ(platform::certs::copyCarrier(director.carrier, "a:"), platform::certs::Code::Ok);
    EXPECT_EQ(entry(contracts::kMakeReserveCopy)("a:", "a:\\Директор"_dos), 1);
    EXPECT_THAT(boxes.errors, ElementsAre("Очистка резервной дискеты не удалась."));
    EXPECT_EQ(keysOn("a:"), 1U);
    EXPECT_FALSE(platform::exists(account::getUserPath() + "mp_rv"));
}

TEST_F(ReserveCopy, ChecksThatTheCarrierIsInItsDrive)
{
    EXPECT_EQ(entry(contracts::kCheckCryptoDrive)(folder.path("anywhere/"), "Директор"_win), 0);
    EXPECT_EQ(entry(contracts::kCheckCryptoDrive)("etoken:\\0007\\", "Директор"_win), 1);
    EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("Устройство eToken с ключом для Директорне найдено.")));
    {
        const test::TokenReader reader;
        EXPECT_EQ(entry(contracts::kCheckCryptoDrive)("etoken:\\0007\\", "Директор"_win), 0) << "no PIN asked";
    }
    boxes.errors.clear();

    boxes.answers = {0};
    EXPECT_EQ(entry(contracts::kCheckCryptoDrive)("a:", "Директор"_win), 1);
    EXPECT_THAT(boxes.questions, ElementsAre("Вставте пожалуйста дискету с ключами для Директор.\n Продолжить ?"));
    ASSERT_EQ(platform::certs::copyCarrier(director.carrier, "a:"), platform::certs::Code::Ok);
    EXPECT_EQ(entry(contracts::kCheckCryptoDrive)("a:", "Директор"_win), 0);
}

}  // namespace
}  // namespace sealalpha
