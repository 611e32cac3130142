#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/encoding.h"
#include "starter/practiceca/registration_answer.h"

#include <gmock/gmock.h>

namespace {

using starter::AnswerCertificate;
using starter::RegistrationAnswer;

std::string entries(const std::vector<std::pair<std::string, std::string>>& named)
{
    core::MemoryDevice file;
    for (const auto& [name, bytes] : named)
        EXPECT_TRUE(core::uu_encodeBytes(file, bytes, name));
    return file.bytes();
}

TEST(RegistrationAnswer, ReadsBackWhatItWrites)
{
    const RegistrationAnswer written{
        .helpPage = "<html>страница</html>"_win.bytes(),
        .certificates = {{"Первая"_dos, "sign1.pem", 1, "first"}, {"Вторая"_dos, "sign2.pem", 2, "second"}},
        .bankCertificate = "bank",
        .authorities = {"root", "zero", "one"},
        .settings = starter::organisationSettingsFile({"Север"_dos, "0000123450"})};
    const auto bytes = starter::writeRegistrationAnswer(written);
    ASSERT_TRUE(bytes);

    const auto read = starter::readRegistrationAnswer(*bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->helpPage, written.helpPage);
    ASSERT_EQ(read->certificates.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const AnswerCertificate &got = read->certificates[i], &sent = written.certificates[i];
        EXPECT_EQ(std::tie(got.name, got.entry, got.type, got.pem),
                  std::tie(sent.name, sent.entry, sent.type, sent.pem));
    }
    EXPECT_EQ(read->bankCertificate, "bank");
    EXPECT_THAT(read->authorities, testing::ElementsAre("root", "zero", "one"));
    const auto organisation = starter::readOrganisationSettings(read->settings);
    ASSERT_TRUE(organisation);
    EXPECT_EQ(organisation->name, "Север"_dos);
    EXPECT_EQ(organisation->inn, "0000123450");

    // The entries a client looks for, under the names it looks for them by.
    core::MemoryDevice file(*bytes);
    for (const char* name :
         {"help.html", "letter.msg", "sign1.pem", "bank.pem", "cacert.pem", "cacert1.pem", "zbr.ini"}) {
        file.seek(0);
        EXPECT_TRUE(core::uu_decodeBytes(file, name)) << name;
    }
}

TEST(RegistrationAnswer, ReadsEntriesAsAClientFindsThem)
{
    const std::string letter =
        "[SIGN]\r\nNAME = A\r\nFILE = certs\\a.pem\r\nTYPE = 7\r\n\r\n[SIGN]\r\nNAME = B\r\nFILE = "
        "b.pem\r\nTYPE = 3\r\n";
    // In any order; numbered authorities stop at the first gap; a listed entry may be missing.
    const auto read = starter::readRegistrationAnswer(entries({{"cacert2.pem", "two"},
                                                               {"a.pem", "A's"},
                                                               {"cacert0.pem", "zero"},
                                                               {"letter.msg", letter},
                                                               {"cacert.pem", "root"}}));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->certificates.size(), 2u);
    EXPECT_EQ(read->certificates[0].entry, "a.pem");
    EXPECT_EQ(read->certificates[0].pem, "A's");
    EXPECT_EQ(read->certificates[0].type, 7);
    EXPECT_EQ(read->certificates[1].pem, "");
    EXPECT_THAT(read->authorities, testing::ElementsAre("root", "zero"));
    EXPECT_TRUE(read->bankCertificate.empty());
    EXPECT_TRUE(read->settings.empty());

    const auto bankOnly = starter::readRegistrationAnswer(entries({{"bank.pem", "bank"}, {"cacert.pem", "root"}}));
    ASSERT_TRUE(bankOnly);
    EXPECT_FALSE(bankOnly->withLetter);
    EXPECT_TRUE(bankOnly->certificates.empty());
    EXPECT_FALSE(starter::readRegistrationAnswer("no entries here\r\n"));
}

TEST(RegistrationAnswer, RefusesEntryNamesThatAClientCouldNotTellApart)
{
    const struct {
        const char* what;
        std::vector<AnswerCertificate> certificates;
    } cases[] = {
        {"empty name", {{"A", "", 1, "a"}}},
        {"with a folder", {{"A", "certs\\a.pem", 1, "a"}}},
        {"with a line break", {{"A", "a.pem\nbegin 644 bank.pem", 1, "a"}}},
        {"twice", {{"A", "a.pem", 1, "a"}, {"B", "a.pem", 2, "b"}}},
        {"another entry's", {{"A", "bank.pem", 1, "a"}}},
    };
    for (const auto& [what, certificates] : cases) {
        RegistrationAnswer answer{.certificates = certificates, .bankCertificate = "bank"};
        EXPECT_FALSE(starter::writeRegistrationAnswer(answer)) << what;
    }
}

TEST(RegistrationAnswer, KeepsEachNameToItsOwnRecord)
{
    const RegistrationAnswer written{.certificates = {{"A\r\n[SIGN]\r\nNAME = B\r\nFILE = bank.pem", "a.pem", 1, "a"}},
                                     .bankCertificate = "bank",
                                     .settings =
                                         starter::organisationSettingsFile({"X\r\n[Interface]\r\nCODE_DLL = y", "1"})};
    const auto read = starter::readRegistrationAnswer(*starter::writeRegistrationAnswer(written));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->certificates.size(), 1u);
    EXPECT_EQ(read->certificates[0].entry, "a.pem");
    EXPECT_EQ(read->certificates[0].name, "A  [SIGN]  NAME = B  FILE = bank.pem");
    EXPECT_FALSE(core::SimpleTask::fromText(read->settings).has("Interface"));
    EXPECT_FALSE(core::SimpleTask::fromText(starter::writeSwitchSignal({"h\n[x]", 1, "n\r\n[y]"})).has("x"));
}

TEST(SwitchSignal, ReadsBackWhatItWritesAndNeedsAHost)
{
    const std::string bank = "Банк"_dos;
    const auto read = starter::readSwitchSignal(starter::writeSwitchSignal({"127.0.0.1", 4321, bank}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->host, "127.0.0.1");
    EXPECT_EQ(read->port, 4321);
    EXPECT_EQ(read->name, bank);
    EXPECT_FALSE(starter::readSwitchSignal("[Host]\r\n"));
    EXPECT_FALSE(starter::readSwitchSignal("[Other]\r\nHOST = x\r\n"));
}

}  // namespace
