#include "crypto/alpha/dialogs/signature_actions.h"
#include "crypto/alpha/tests/token_user.h"
#include "platform/certs/code.h"
#include "platform/os/encoding.h"
#include "platform/token/token.h"
#include "platform/ui/text.h"

#include <QLineEdit>

#include <filesystem>
#include <functional>

namespace sealalpha {
namespace {

using test::clickButton;
using testing::ElementsAre;

namespace certs = platform::certs;

class OperationsOnToken : public TokenUser {
protected:
    /// A wrong PIN typed once before, which the token counts until a right one reaches it.
    void SetUp() override
    {
        TokenUser::SetUp();
        const auto readers = platform::token::listReaders();
        ASSERT_TRUE(readers && !readers->empty());
        auto token = platform::token::Token::bind(readers->front());
        ASSERT_TRUE(token);
        ASSERT_EQ(token->login("1111"), platform::token::Login::Refused);
        ASSERT_EQ(reader.refusals(), 1);
    }

    /// The reader goes while the PIN prompt is open, and the right PIN is typed into it.
    [[nodiscard]] test::ModalScript::Step pinWithoutReader()
    {
        return [this](QWidget& form) {
            ++prompts;
            EXPECT_EQ(form.windowTitle(), "Ввод пароля для доступа к eToken");
            reader.unplug();
            test::typeText(QString::fromStdString(kPin) + "\n");
        };
    }

    [[nodiscard]] static std::string noToken(std::string_view operation)
    {
        return "Ошибка библиотеки MessagePro [" + std::to_string(certs::number(certs::Code::TokenAbsent)) +
               "] при операции " + std::string(operation);
    }

    int prompts = 0;
};

void setText(QWidget& dialog, const char* edit, const QString& text)
{
    auto* field = dialog.findChild<QLineEdit*>(edit);
    ASSERT_NE(field, nullptr) << edit;
    field->setText(text);
}

TEST_F(OperationsOnToken, FindNoTokenWhenItsReaderGoesAtThePinAndKeepItsRefusals)
{
    const QString password = ui::toQString(director.password);
    const QString owner = ui::toQString(director.certificate().record().subject.commonName);
    const std::string certificates = std::filesystem::path(director.certificateFile).parent_path().string() + "/";
    const struct {
        std::string_view operation;
        std::function<void()> run;
        std::string shown;
    } cases[] = {
        {"Смена пароля подписи",
         [&] {
             script
                 .then([&](QWidget& key) {
                     setText(key, "edOldPsw", password);
                     setText(key, "edNewPsw", "новый пароль");
                     setText(key, "edRepPsw", "новый пароль");
                     clickButton(key, "Ввод");
                 })
                 .then(pinWithoutReader());
             changeSignaturePassword("Директор"_win, kToken);
         },
         noToken("Смена пароля секретного ключа")},
        {"Регистрация подписи",
         [&] {
             script
                 .then([&](QWidget& key) {
                     setText(key, "edName", owner);
                     setText(key, "edNewPsw", password);
                     setText(key, "edRepPsw", password);
                     clickButton(key, "Ввод");
                 })
                 .then([&](QWidget& folders) {
                     clickButton(folders, "Alladin EToken");
                     setText(folders, "dirToken", "0001");
                     setText(folders, "dirCert", QString::fromStdString(certificates));
                     clickButton(folders, "Выбор");
                 })
                 .then(pinWithoutReader());
             EXPECT_FALSE(registerSignatureRecord(contracts::SignerRole::First, [](const WinText&) { return false; }));
         },
         noToken("'Инициализация криптобиблиотеки'.Возможно, испорчен ключевой носитель")},
        {"Резервное копирование с токена",
         [&] {
             script.then(pinWithoutReader());
             EXPECT_NE(entry(contracts::kMakeReserveCopy)(kToken, folder.path("reserve/")), 0);
         },
         "Резервное копирование выполнить не удалось."},
        {"Резервное копирование на токен",
         [&] {
             script.then(pinWithoutReader());
             EXPECT_EQ(entry(contracts::kMakeReserveCopy)(director.carrier, kToken),
                       certs::number(certs::Code::TokenAbsent));
         },
         noToken("Копирование ключевого носителя")},
        {"Расшифровка ответа",
         [&] {
             receiveAnswer(answer("Выписка по счёту\r\n", {&bank}));
             script.then(pinWithoutReader());
             decodeAs(kDirector, false);
         },
         noToken("Чтение сертификатов СА")},
    };
    for (const auto& [operation, run, shown] : cases) {
        SCOPED_TRACE(std::string(operation));
        boxes.clear();
        prompts = 0;
        run();
        EXPECT_EQ(prompts, 1);
        EXPECT_THAT(boxes.errors, ElementsAre(shown));
        reader.plugIn();
        EXPECT_EQ(reader.refusals(), 1) << "neither one more refusal nor a right PIN";
    }
}

}  // namespace
}  // namespace sealalpha
