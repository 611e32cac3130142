#include "account/queue_row.h"
#include "account/user.h"
#include "enrol/reply/new_organisation.h"
#include "enrol/reply/readiness_message.h"
#include "enrol/reply/switch_signal.h"
#include "enrol/reply/tests/answer_fixture.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"

namespace enrolreply {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Settings = AnswerTest;

core::SimpleTask task(std::string_view utf8)
{
    return core::SimpleTask::fromText(platform::dosFromUtf8(utf8));
}

/// Section by section and record by record, whatever the form of the file.
std::string textOf(const core::SimpleTask& settings)
{
    std::string text;
    for (const core::SimpleSection& section : settings) {
        text += "[" + section.name() + "]";
        for (const core::SimpleRecord& record : section) {
            text += " {";
            for (const core::SimplePair& pair : record)
                text += " " + pair.name + "=" + pair.value;
            text += " }";
        }
        text += "\n";
    }
    return platform::toUtf8(text);
}

TEST(Readiness, IsTheDateAndTimeInItsXml)
{
    std::tm moment{.tm_sec = 5, .tm_min = 4, .tm_hour = 3, .tm_mday = 2, .tm_mon = 0, .tm_year = 127, .tm_isdst = -1};
    EXPECT_EQ(readinessText(std::mktime(&moment)), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                                   "<request>\r\n"
                                                   "<date>02.01.2027</date>\r\n"
                                                   "<time>03:04:05</time>\r\n"
                                                   "</request>\r\n");
}

TEST_F(Settings, QueueTheReadinessMessageEachTimeUnderANewName)
{
    EXPECT_TRUE(sendReadinessMessage());
    EXPECT_TRUE(sendReadinessMessage());

    EXPECT_THAT(columnOf("TYPE"), ElementsAre("272", "272"));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("Подтверждение перехода на новую систему шифрования",
                                                 "Подтверждение перехода на новую систему шифрования"));
    const test::Texts sources = columnOf("SOURCE");
    EXPECT_NE(sources[0], sources[1]);
    EXPECT_THAT(folder.read(kSend + sources[1]),
                testing::StartsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    EXPECT_THAT(boxes.messages, ElementsAre("Сообщение создано успешно", "Сообщение создано успешно"));
}

TEST(NewOrganisation, KeepsTheSectionsThatTheRulesName)
{
    const core::SimpleTask bank = task("[SetPlat]\nNAME_PLAT = Новая\n\n"
                                       "[Interface]\nCODE_DLL = sealalpha.dll\n\n"
                                       "[KeyMP]\nIdentRSA = Стандарт\n\n[KeyMP]\nIdentRSA = Директор\n\n"
                                       "[SetMod]\nSend = BANKSEND\n\n"
                                       "[VOR]\naddr = 10.0.0.1\n\n");
    const core::SimpleTask user = task("[SetMod]\nSend = SEND\n\n[SetMod]\nSend = SECOND\n\n"
                                       "[VOR]\n\n"
                                       "[PRINT]\nA = 1\n\n[PRINT]\nA = 2\n\n");
    const struct {
        std::string rules;
        std::string expected;
    } cases[] = {
        {"", textOf(bank)},
        {"[Section]\nNAME = SetMod\nTYPE = ALL\n\n[Section]\nNAME = PRINT\nTYPE = SINGLE\n\n"
         "[Section]\nNAME = MISSING\nTYPE = ALL\n\n[Section]\nNAME = EXTRA\nTYPE = NONE\n\n"
         "[StandardSign]\nSIGN = Стандарт\n",
         textOf(task("[SetPlat]\nNAME_PLAT = Новая\n\n[Interface]\nCODE_DLL = sealalpha.dll\n\n"
                     "[KeyMP]\nIdentRSA = Директор\n\n"
                     "[SetMod]\nSend = SEND\n\n[SetMod]\nSend = SECOND\n\n[VOR]\naddr = 10.0.0.1\n\n"
                     "[PRINT]\nA = 1\n\n")) +
             "[MISSING]\n[EXTRA]\n"},
        // An empty section of the user's is carried over with one empty record; one listed SINGLE keeps the bank's.
        {"[Section]\nNAME = VOR\nTYPE = ALL\n\n[Section]\nNAME = SetPlat\nTYPE = SINGLE\n\n",
         textOf(task("[SetPlat]\nNAME_PLAT = Новая\n\n[Interface]\nCODE_DLL = sealalpha.dll\n\n"
                     "[KeyMP]\nIdentRSA = Стандарт\n\n[KeyMP]\nIdentRSA = Директор\n\n"
                     "[SetMod]\nSend = BANKSEND\n\n[VOR]\n\n"))},
    };
    for (const auto& [rules, expected] : cases)
        EXPECT_EQ(textOf(mergedSettings(bank, user, task(rules))), expected) << rules;

    core::SimpleTask windowsRule;
    core::SimpleRecord& rule = windowsRule.setRec("StandardSign");
    rule.add("SIGN", "Директор"_win.bytes());
    rule.add("WIN", 1);
    EXPECT_EQ(mergedSettings(bank, user, windowsRule).section("KeyMP").getCount(), 1);
    EXPECT_EQ(mergedSettings(bank, user, windowsRule).record("KeyMP").asString("IdentRSA"), "Стандарт"_dos);
}

TEST_F(Settings, OfTheNewOrganisationReplaceTheUsersInMemoryToo)
{
    writeText(kData + "enrolreply.ini", "[Section]\nNAME = SetMod\nTYPE = ALL\n");
    const std::string bankFile = writeText("bank.ini", "[SetPlat]\nNAME_PLAT = Новая\n\n[Interface]\nCODE_DLL = "
                                                       "sealalpha.dll\n");
    ASSERT_TRUE(applyNewOrganisation(bankFile));
    EXPECT_THAT(boxes.messages, ElementsAre("Установка параметров произведена успешно.\nДля корретной работы "
                                            "необходимо перезапустить программу."));

    // The next save of the settings in memory must not bring the old ones back.
    account::getZBR_INIT()->setRec("Interface").add("Touched", 1);
    account::getZBR_INIT()->setModified();
    ASSERT_TRUE(account::saveSettings());
    const core::SimpleTask saved = savedSettings();
    EXPECT_EQ(saved.record("SetPlat").asString("NAME_PLAT"), "Новая"_dos);
    EXPECT_EQ(saved.record("Interface").asString("CODE_DLL"), "sealalpha.dll");
    EXPECT_EQ(saved.record("SetMod").asString("Send"), "DATA\\USERS\\DEFAULT\\SEND");
    EXPECT_FALSE(saved.has("KeyMP"));
}

TEST_F(Settings, OfTheNewOrganisationStayWhenSomethingIsMissing)
{
    const std::string before = folder.read(kUser + "zbr.ini");
    const std::string bankFile = writeText("bank.ini", "[SetPlat]\nNAME_PLAT = Новая\n");
    EXPECT_FALSE(applyNewOrganisation(bankFile));
    writeText(kData + "enrolreply.ini", "[Section]\n");
    EXPECT_FALSE(applyNewOrganisation(folder.path("missing.ini")));
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка отрытия файла настроек установки enrolreply.ini",
                                          "Ошибка отрытия файла параметров новой организации"));
    EXPECT_EQ(folder.read(kUser + "zbr.ini"), before);
}

class SwitchSignal : public AnswerTest {
protected:
    SwitchSignal()
    {
        setSetting("IP", "id", "old");
        setSetting("VOR", "addr", "127.0.0.1");
        setSetting("VOR", "port", "5000");
    }

    std::string signal(std::string_view host)
    {
        return writeText("signal" + std::to_string(++signals_) + ".dat", host);
    }

    [[nodiscard]] std::string firstServer() const
    {
        const core::SimpleTask saved = savedSettings();
        const core::SimpleRecord& server = saved.record("VOR");
        return server.asString("name") + " " + server.asString("addr") + ":" + server.asString("port");
    }

    int signals_ = 0;
};

TEST_F(SwitchSignal, MovesTheNextSessionToTheNewServer)
{
    const std::string path = signal("[Host]\nHOST = 127.0.0.2\nPORT = 6000\nNAME = Новый сервер\n");
    ASSERT_EQ(applySwitchSignal(path), 0);
    ASSERT_EQ(applySwitchSignal(path), 0);

    EXPECT_EQ(firstServer(), platform::dosFromUtf8("Новый сервер 127.0.0.2:6000"));
    EXPECT_EQ(account::settingText("VOR", "addr"), "127.0.0.2");
    EXPECT_EQ(savedSettings().record("IP").asString("id"), "Новый сервер"_dos);
    const core::SimpleTask known = core::SimpleTask::fromText(folder.read(kData + "ip.ini"));
    EXPECT_EQ(known.section("IP").getCount(), 1);
    EXPECT_THAT(boxes.messages,
                ElementsAre("Настройка программы на использование новой системы шифрования выполнено успешно !",
                            "Настройка программы на использование новой системы шифрования выполнено успешно !"));
}

TEST_F(SwitchSignal, TakesAKnownServerUnderItsListedName)
{
    writeText(kData + "ip.ini", "[IP]\nid = 7\nname = Резерв\naddr = 127.0.0.2\nport = 6000\n");
    const std::string list = folder.read(kData + "ip.ini");
    ASSERT_EQ(applySwitchSignal(signal("[Host]\nHOST = 127.0.0.2\nPORT = 6000\nNAME = Другое\n")), 0);
    EXPECT_EQ(firstServer(), platform::dosFromUtf8("Резерв 127.0.0.2:6000"));
    EXPECT_EQ(savedSettings().record("IP").asString("id"), "7");
    EXPECT_EQ(folder.read(kData + "ip.ini"), list);

    ASSERT_EQ(applySwitchSignal(signal("[Host]\nHOST = 127.0.0.2\nPORT = 6001\nNAME = Другое\n")), 0);
    EXPECT_EQ(core::SimpleTask::fromText(folder.read(kData + "ip.ini")).section("IP").getCount(), 2);
}

TEST_F(SwitchSignal, ThatIsIncompleteChangesNothing)
{
    const std::string settings = folder.read(kUser + "zbr.ini");
    const struct {
        std::string text;
        test::Texts errors;
    } cases[] = {
        {"[Other]\nHOST = 127.0.0.2\n", {}},
        {"[Host]\n", {"В данных запроса нет необходимых сведений !!!"}},
        {"[Host]\nPORT = 6000\nNAME = Без адреса\n", {"В данных запроса нет необходимых сведений !!!"}},
        {"[Host]\nHOST = 127.0.0.2\nPORT = 0\n", {"В данных запроса нет необходимых сведений !!!"}},
        {"[Host]\nHOST = 127.0.0.2\nPORT = 65536\n", {"В данных запроса нет необходимых сведений !!!"}},
        {"[Host]\nHOST = 127.0.0.2\nPORT = порт\n", {"В данных запроса нет необходимых сведений !!!"}},
    };
    for (const auto& [text, errors] : cases) {
        boxes.clear();
        EXPECT_EQ(applySwitchSignal(signal(text)), 1) << text;
        EXPECT_EQ(boxes.errors, errors) << text;
    }
    boxes.clear();
    EXPECT_EQ(applySwitchSignal(folder.path(kReceive)), 1);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка отрытия файла запроса"));
    EXPECT_EQ(folder.read(kUser + "zbr.ini"), settings);
    EXPECT_FALSE(platform::exists(folder.path(kData + "ip.ini")));
}

}  // namespace
}  // namespace enrolreply
