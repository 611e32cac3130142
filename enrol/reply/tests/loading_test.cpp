#include "enrol/reply/certificate_answer.h"
#include "enrol/reply/tests/answer_fixture.h"
#include "platform/os/file_system.h"
#include "starter/practiceca/registration_answer.h"

namespace enrolreply {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Loading : public AnswerTest {
protected:
    struct Shown {
        std::string name;
        std::string file;
        int role;
        bool operator==(const Shown&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Shown& shown)
        {
            return out << shown.name << " " << shown.file << " " << shown.role;
        }
    };

    static std::vector<Shown> listed(const CertificateAnswer& answer)
    {
        std::vector<Shown> shown;
        for (const CertificateRow& row : answer.certificates.allRows())
            shown.push_back({platform::toUtf8(row.name), row.file, row.role});
        return shown;
    }
};

TEST_F(Loading, ListsTheCertificatesOfTheLetterWithTheirRoles)
{
    const std::string path = folder.path(kReceive + receive(answerOf({letter({{"Директор", "a.pem", 1},
                                                                              {"Бухгалтер", "certs\\b.pem", 2},
                                                                              {"Оператор", "c.pem", 3},
                                                                              {"Прочий", "d.pem", 0},
                                                                              {"Седьмой", "e.pem", 7}}),
                                                                      {"help.html", "<p>Здравствуйте</p>"}}),
                                                            269));
    CertificateAnswer answer(path, WindowMode::CipherSwitch);
    answer.load(true);

    EXPECT_THAT(listed(answer),
                ElementsAre(Shown{"Директор", "a.pem", 8}, Shown{"Бухгалтер", "certs\\b.pem", 4},
                            Shown{"Оператор", "c.pem", 2}, Shown{"Прочий", "d.pem", 0}, Shown{"Седьмой", "e.pem", 0}));
    EXPECT_EQ(answer.certificates.current()->file, "e.pem");  // the last one listed
    EXPECT_EQ(answer.helpPage(), "<p>Здравствуйте</p>");
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Loading, TellsWhatIsMissingAndKeepsWhatItHas)
{
    const struct {
        std::vector<Entry> entries;
        WindowMode mode;
        std::vector<Shown> certificates;
        test::Texts errors;
    } cases[] = {
        {{}, WindowMode::UserCertificate, {}, {"Ошибка чтения приложенных серитфикатов"}},
        {{{"letter.msg", "[SIGN]\r\n"}}, WindowMode::UserCertificate, {}, {}},
        {{letter({{"Директор", "a.pem", 1}})},
         WindowMode::NewOrganisation,
         {{"Директор", "a.pem", 8}},
         {"Ошибка чтения информации о организации"}},
        {{}, WindowMode::BankCertificate, {{"Сертификат банка", "bank.pem", 0}}, {}},
    };
    for (const auto& [entries, mode, certificates, errors] : cases) {
        boxes.clear();
        CertificateAnswer answer(folder.path(kReceive + receive(answerOf(entries), 267)), mode);
        answer.load(false);
        EXPECT_EQ(listed(answer), certificates);
        EXPECT_EQ(boxes.errors, errors);
        EXPECT_TRUE(answer.organisation.empty());
        EXPECT_EQ(answer.helpPage(), "");
    }
}

TEST_F(Loading, ReadsTheNewOrganisationAndLeavesNoFileBehind)
{
    const std::string settings =
        platform::dosFromUtf8("[SetPlat]\r\nNAME_PLAT = ООО \"Ромашка\"\r\nINN = 7701234567\r\n");
    const std::string path =
        folder.path(kReceive + receive(answerOf({letter({{"Директор", "a.pem", 1}}), {"zbr.ini", settings}}), 271));
    std::string extracted;
    {
        CertificateAnswer answer(path, WindowMode::NewOrganisation);
        answer.load(true);
        ASSERT_EQ(answer.organisation.size(), 1);
        EXPECT_EQ(platform::toUtf8(answer.organisation.at(0).name), "ООО \"Ромашка\"");
        EXPECT_EQ(answer.organisation.at(0).inn, "7701234567");
        extracted = answer.settingsFile();
        EXPECT_EQ(platform::readFile(extracted), settings);
    }
    EXPECT_FALSE(platform::exists(extracted));
}

TEST_F(Loading, TakesTheNumberedAuthoritiesUpToTheFirstGap)
{
    const std::string path = folder.path(
        kReceive + receive(answerOf({{"cacert.pem", "root"}, {"cacert0.pem", "zero"}, {"cacert2.pem", "two"}}), 269));
    CertificateAnswer answer(path, WindowMode::CipherSwitch);
    const std::vector<ExtractedAuthority> authorities = answer.extractAuthorities();
    ASSERT_EQ(authorities.size(), 2U);
    EXPECT_EQ(authorities[0].entry, "cacert.pem");
    EXPECT_EQ(authorities[1].entry, "cacert0.pem");
    EXPECT_EQ(platform::readFile(authorities[1].path), "zero");

    const std::string withoutRoot = folder.path(kReceive + receive(answerOf({{"cacert0.pem", "zero"}}), 269));
    EXPECT_THAT(CertificateAnswer(withoutRoot, WindowMode::CipherSwitch).extractAuthorities(), IsEmpty());
    EXPECT_THAT(boxes.errors, ElementsAre("Не удалось извлечь сертификат."));
}

TEST_F(Loading, DescribesTheSelectedCertificateThroughTheModule)
{
    const std::string path =
        folder.path(kReceive + receive(answerOf({letter({{"Директор", "own.pem", 1}, {"Бухгалтер", "junk.pem", 2}}),
                                                 {"own.pem", ownCertificate},
                                                 {"junk.pem", "junk"}}),
                                       267));
    CertificateAnswer answer(path, WindowMode::UserCertificate);
    answer.load(false);

    answer.certificates.moveTo(0);
    ASSERT_TRUE(answer.describeSelected());
    std::vector<std::string> names;
    for (const FieldRow& row : answer.fields.allRows())
        names.push_back(row.name);
    EXPECT_THAT(names, testing::Contains("SerialNumber"));

    answer.certificates.moveTo(1);
    EXPECT_FALSE(answer.describeSelected());
    EXPECT_TRUE(answer.fields.empty());
}

TEST_F(Loading, ReadsTheAnswersThatThePracticeBankWrites)
{
    starter::RegistrationAnswer written;
    written.helpPage = "<p>page</p>";
    written.certificates = {{"Директор"_dos, "sign1.pem", 1, ownCertificate}, {"Бухгалтер"_dos, "sign2.pem", 2, "x"}};
    written.bankCertificate = bankCertificate;
    written.authorities = {authorityPem(), authorityPem()};
    written.settings = starter::organisationSettingsFile({"Ромашка"_dos, "7701"});
    const auto bytes = starter::writeRegistrationAnswer(written);
    ASSERT_TRUE(bytes);

    CertificateAnswer answer(folder.path(kReceive + receive(*bytes, 271)), WindowMode::NewOrganisation);
    answer.load(true);
    EXPECT_THAT(listed(answer), ElementsAre(Shown{"Директор", "sign1.pem", 8}, Shown{"Бухгалтер", "sign2.pem", 4}));
    EXPECT_EQ(answer.helpPage(), "<p>page</p>");
    ASSERT_EQ(answer.organisation.size(), 1);
    EXPECT_EQ(answer.organisation.at(0).inn, "7701");
    EXPECT_EQ(answer.extractAuthorities().size(), 2U);
    EXPECT_THAT(boxes.errors, IsEmpty());
}

}  // namespace
}  // namespace enrolreply
