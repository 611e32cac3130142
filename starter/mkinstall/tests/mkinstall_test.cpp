/*
 * Runs the mkinstall program as a child process with various options and checks what it leaves on
 * disk: settings, keys, certificates, tables and the practice bank's folder. Each test builds in
 * temporary folders of its own, so no test relies on files of another. Task files are read back
 * through SimpleTask and tables through DBFTable, while raw reads check encodings and line ends.
 * Some tests hand a finished installation to the shell functions of scripts/common.sh; others call
 * installSources or makeInstallation inside the test process. Exit code 0 means done, 1 a refusal
 * during the work, 2 bad arguments.
 */
#include "kernel/data/tables/dbase/dbf_table.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/certs/certs.h"
#include "platform/os/process.h"
#include "platform/os/socket.h"
#include "shell/rights/rights_base.h"
#include "starter/mkinstall/sources.h"
#include "starter/practicebank/bank.h"
#include "starter/practiceca/practice_authority.h"
#include "tests/support/folders.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <map>
#include <set>

namespace starter {
namespace {

using testing::HasSubstr;

// Waits for the program to end and returns its exit code and output. value() insists only that
// there is a result; a nonzero exit code is for the test to judge.
platform::ProcessResult mkinstall(std::vector<std::string> arguments)
{
    return platform::runProcess({test::binPath("mkinstall"), std::move(arguments)}).value();
}

// Follows a default installation from its files to its rights base, then runs the program again on
// the same folder. The second run must fail with 1 and leave the keyring as it was, or a user
// would lose keys in use; another folder must get different keys.
TEST(Mkinstall, MakesAnInstallationOnceAndWithFreshKeys)
{
    const test::TempFolder folder;
    // The folder name has Cyrillic letters and a space, so it goes through the process arguments,
    // the file system and the cp866 conversion below, where a plain ASCII name would prove little.
    const std::string user = "Мой банк/DATA/USERS/DEFAULT/";
    const auto made =
        mkinstall({folder.path("Мой банк"), "--passphrase", "фраза-пароль", "--bank", "bank.example:4000"});
    ASSERT_EQ(made.exitCode, 0) << made.output;

    EXPECT_EQ(folder.read("Мой банк/DATA/version.dat"), "\xF4\x01");
    // read() gives the file's bytes, and the settings are kept in cp866, so the expected text is
    // converted with _dos before it is compared. The CR LF belongs to the format too.
    EXPECT_THAT(folder.read(user + "zbr.ini"), HasSubstr("IdentRSA = Директор\r\n"_dos));
    // The one argument bank.example:4000 ends up as two settings: the part before the colon is the
    // address, the part after it the port.
    EXPECT_THAT(folder.read(user + "zbr.ini"), HasSubstr("addr = bank.example\r\nport = 4000\r\n"));
    EXPECT_TRUE(folder.exists(user + "SEND") && folder.exists(user + "RECEIVE") && folder.exists(user + "TMP"));
    EXPECT_TRUE(folder.exists("Мой банк/DATA/DICT/_files.ddf"));
    // Both sides start with the same public keyring, so the user already knows the bank's key and
    // the bank the user's.
    EXPECT_EQ(folder.read(user + "KEYS/pubring.key"), folder.read("Мой банк/BANK/pubring.key"));
    // The comparison is exact: a permission bit for the group or others fails it just as a missing
    // owner bit does.
    EXPECT_EQ(std::filesystem::status(folder.path(user + "KEYS/secring.key")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The rights class takes its folder in cp866, unlike the UTF-8 paths of the test. Opening the
    // base with the shell's own class shows that the program can use it, not merely that a file
    // exists.
    shell::ZBR_Rights rights(platform::dosFromUtf8(folder.path(user)));
    ASSERT_EQ(rights.open(), shell::RightsResult::Ok);
    EXPECT_TRUE(rights.isFresh());
    EXPECT_EQ(rights.getRight(), (shell::Grant{account::Right::Administrator, 1}));

    // Taken before the second run, so that the comparison afterwards notices any rewriting of the
    // keyring, even one that ends in the refusal.
    const std::string keys = folder.read(user + "KEYS/pubring.key");
    EXPECT_EQ(mkinstall({folder.path("Мой банк"), "--passphrase", "x"}).exitCode, 1);
    EXPECT_EQ(folder.read(user + "KEYS/pubring.key"), keys);

    ASSERT_EQ(mkinstall({folder.path("second"), "--passphrase", "x"}).exitCode, 0);
    EXPECT_NE(folder.read("second/BANK/pubring.key"), keys);
}

TEST(Mkinstall, ChoosesTheModemChannel)
{
    const test::TempFolder folder;
    const auto made = mkinstall({folder.path("modem"), "--passphrase", "x", "--channel", "modem"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string settings = folder.read("modem/DATA/USERS/DEFAULT/zbr.ini");
    EXPECT_THAT(settings, HasSubstr("SEANS_ID = sModem\r\n"));
    EXPECT_THAT(settings, HasSubstr("PortDevice = BANK\\modem-line\r\n"));
    EXPECT_THAT(folder.read("modem/DATA/USERS/DEFAULT/mod_plug.ini"), HasSubstr("File = dialink.dll\r\n"));
}

TEST(Mkinstall, GivesThePracticeDataTheNamesOfABanksInstallation)
{
    const test::TempFolder folder;
    const auto made = mkinstall({folder.path("учеба"), "--passphrase", "фраза-пароль"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    // In cp866 for DBFTable, and with its closing slash, because the user's folder is appended to
    // it as it is further down.
    const std::string data = platform::dosFromUtf8(folder.path("учеба/DATA/"));

    // The bank directories are shown with the titles of their column files.
    for (const std::string name : {"mfo", "vbank"}) {
        core::DBFTable table(name, core::OpenFlags::ReadOnly, name + ".dat", data, false);
        std::set<std::string> fields, titled;
        for (const core::DField* field : table.fields())
            fields.insert(field->getName());
        const auto columns = core::SimpleTask::fromText(folder.read("учеба/DATA/" + name + ".ini"));
        // A column without a Name has no title to show and is passed over. Its field is then
        // missing from `titled`, and the comparison of the two sets reports it.
        for (const core::SimpleRecord& column : columns.section("DBF_Def")) {
            if (!column.asString("Name").empty())
                titled.insert(column.asString("Field"));
        }
        // Two empty sets are equal, so a table that yielded no fields could pass the next check
        // without having shown anything.
        EXPECT_FALSE(fields.empty()) << name;
        // Equality works in both directions: it finds a field that has no title and a title whose
        // field the table lacks.
        EXPECT_EQ(titled, fields) << name;
    }

    // A letter is headed by its sender's address, so the bank's address is its name.
    const auto bank = core::SimpleTask::fromText(folder.read("учеба/BANK/bank.ini"));
    core::DBFTable addresses("post", core::OpenFlags::ReadOnly, "post.dat", data + "USERS/DEFAULT/", false);
    // The table has to stand on a record before a field is read, and an empty address table would
    // have none, so the test stops here in that case.
    ASSERT_TRUE(addresses.getFirst());
    EXPECT_EQ(addresses.field("LOGIN").asString(), bank.record("Bank").asString("Name"));
}

// Checks the result of installTokenKeys from both sides. The user's and the bank's folders have to
// hold the same number of public records, because each side takes over the other's.
TEST(Mkinstall, GivesTheTokenModuleItsKeysAndTheBanksKeyInOneFolder)
{
    const test::TempFolder folder;
    const std::string user = "DATA/USERS/DEFAULT/";
    const auto made = mkinstall({folder.path(), "--passphrase", "фраза-пароль", "--crypto", "gamma"});
    ASSERT_EQ(made.exitCode, 0) << made.output;

    const std::string settings = folder.read(user + "zbr.ini");
    EXPECT_THAT(settings, HasSubstr("CODE_DLL = sealgamma.dll\r\n"));
    // One file holds two encodings here: the signature's name is in cp866 like the rest of the
    // settings, but the bank's name in SetCPC is in cp1251. Converting the whole file in one go
    // would spoil one of them.
    EXPECT_THAT(settings, HasSubstr("[KeyCPC]\r\nIdentRSA = Директор\r\nStatRSA = 8\r\n"_dos));
    EXPECT_THAT(settings, HasSubstr("[SetCPC]\r\nIdentRSA = " + "Учебный банк"_win.bytes()));

    // Three records of 225 bytes on each side; two secret keys of the user's, one of the bank's.
    EXPECT_EQ(folder.read(user + "KEYS/UKT/pubkeys.ukt").size(), 675U);
    // A secret key takes 264 bytes, so the user's two signatures make 2 * 264 = 528 and the bank's
    // single key makes 264.
    EXPECT_EQ(folder.read(user + "KEYS/UKT/seckeys.ukt").size(), 528U);
    EXPECT_EQ(folder.read("BANK/KEYS/pubkeys.ukt").size(), 675U);
    EXPECT_EQ(folder.read("BANK/KEYS/seckeys.ukt").size(), 264U);
    EXPECT_THAT(folder.read("BANK/bank.ini"), HasSubstr("Crypto = gamma\r\n"));
    // With this module bank.ini holds the password of the bank's key, so nobody but the owner may
    // read it.
    EXPECT_EQ(std::filesystem::status(folder.path("BANK/bank.ini")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A path that is too long for the dictionary is no failure: the program says what it left out,
// still returns 0 and makes the rest, for which version.dat stands here.
TEST(Mkinstall, LeavesOutTheDictionaryOfAnInstallationTooDeepForIt)
{
    const test::TempFolder folder;
    const std::string deep(90, 'd');
    const auto made = mkinstall({folder.path(deep), "--passphrase", "x"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    EXPECT_THAT(made.output, HasSubstr("DICT is left out"));
    EXPECT_FALSE(folder.exists(deep + "/DATA/DICT"));
    EXPECT_TRUE(folder.exists(deep + "/DATA/version.dat"));
}

// Takes the paths from the settings, as the module would, and follows them to the files. A wrong
// path in zbr.ini therefore fails the test even if the certificates themselves are right.
TEST(Mkinstall, GivesTheCertificateModuleCarriersAndCertificatesOfOnePracticeAuthority)
{
    using namespace platform::certs;
    const test::TempFolder folder;
    const std::string user = "DATA/USERS/DEFAULT/";
    const auto made = mkinstall({folder.path(), "--passphrase", "фраза-пароль", "--crypto", "alpha"});
    ASSERT_EQ(made.exitCode, 0) << made.output;

    const auto settings = core::SimpleTask::fromText(folder.read(user + "zbr.ini"));
    EXPECT_EQ(settings.record("Interface").asString("CODE_DLL"), "sealalpha.dll");
    const core::SimpleRecord& bankRecord = settings.record("SetMP");
    // The folder setting ends with its own separator, so folder and file name are simply joined.
    // The result counts from the installation's root, which folder.path() puts in front.
    const auto bank =
        Certificate::readFile(folder.path(bankRecord.asString("DirBankCert") + bankRecord.asString("BankCert")));
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->record().subject.commonName, "Учебный банк"_win);

    // Each signature's key opens with the pass phrase, belongs to its certificate, and trusts the bank.
    ASSERT_EQ(settings.section("KeyMP").getCount(), 2);
    // Runs for both signatures; the count asserted above keeps an empty section from passing with
    // no check done.
    for (const core::SimpleRecord& signature : settings.section("KeyMP")) {
        const std::string carrier = folder.path(signature.asString("KeyPath"));
        const std::string certificate = folder.path(signature.asString("CertPath") + signature.asString("CertFile"));
        // The pass phrase went to the program as UTF-8, but the carrier is opened with its cp866
        // bytes.
        EXPECT_EQ(checkKeyCertificate(carrier, "фраза-пароль"_dos, certificate), Code::Ok) << carrier;
        EXPECT_EQ(Trust::ofCarrier(carrier)->check(*bank), Code::Ok) << carrier;
        // The settings keep the signature's name in cp866 and the certificate keeps it in cp1251,
        // so one is converted before they are compared.
        EXPECT_EQ(Certificate::readFile(certificate)->record().subject.commonName,
                  DOS2WIN(signature.asString("IdentRSA")));
    }
    EXPECT_THAT(folder.read("BANK/bank.ini"), HasSubstr("Crypto = alpha\r\n"));
    EXPECT_EQ(std::filesystem::status(folder.path("BANK/bank.ini")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Covers an installation between two modules. The customer's side must work with RSA keys and hold
// nothing that only a registration could give, while the bank's side must already have its
// authority, its certificate and the plan of the switch.
TEST(Mkinstall, ReadiesACustomerOfTheRsaModuleToSwitchToCertificates)
{
    using namespace platform::certs;
    const test::TempFolder folder;
    const auto made = mkinstall({folder.path(), "--passphrase", "фраза-пароль", "--unregistered"});
    ASSERT_EQ(made.exitCode, 0) << made.output;

    // It works today with the RSA module and its keys, and knows sealalpha without a key or certificate of it.
    const auto settings = core::SimpleTask::fromText(folder.read("DATA/USERS/DEFAULT/zbr.ini"));
    EXPECT_EQ(settings.record("Interface").asString("CODE_DLL"), "sealomega.dll");
    EXPECT_EQ(settings.section("KeyRSA").getCount(), 2);
    EXPECT_TRUE(folder.exists("DATA/USERS/DEFAULT/KEYS/secring.key"));
    EXPECT_FALSE(settings.has("KeyMP"));
    // The folder for the bank's certificate is set and exists, but no file is named and the folder
    // is empty.
    EXPECT_EQ(settings.record("SetMP").asString("DirBankCert"), "mespro\\bank\\");
    EXPECT_EQ(settings.record("SetMP").asString("BankCert"), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path("mespro/bank")));
    // Walks the whole DATA tree instead of the known key folders, so a certificate left in an
    // unexpected place is found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path("DATA")))
        EXPECT_NE(entry.path().extension(), ".pem") << entry.path();
    std::vector<std::string> modules;
    const auto moduleList = core::SimpleTask::fromText(folder.read("DATA/USERS/DEFAULT/codeplug.ini"));
    for (const core::SimpleRecord& module : moduleList.section("MODULE"))
        modules.push_back(module.asString("File"));
    // ElementsAre checks the order as well as the content: the module in use comes first, the one
    // to switch to second.
    EXPECT_THAT(modules, testing::ElementsAre("sealomega.dll", "sealalpha.dll"));
    // Keeps the functions in the order of the menu file, because the check below is about which
    // item comes right after _SET_CODE.
    std::vector<std::string> menu;
    const auto menuFile = core::SimpleTask::fromText(folder.read("DATA/USERS/DEFAULT/xtm.ini"));
    for (const core::SimpleRecord& item : menuFile.section("XTM"))
        menu.push_back(item.asString("Func"));
    EXPECT_THAT(menu, testing::Contains("_SET_CODE"));
    EXPECT_EQ(*std::next(std::ranges::find(menu, "_SET_CODE")), "_START") << "the wizard of the switch";

    // The bank knows the RSA keys, can issue, sign and seal under its authority, and plans the switch.
    const auto bankSettings = core::SimpleTask::fromText(folder.read("BANK/bank.ini"));
    // A bank without a Crypto setting works with RSA, as the Bank object opened below confirms
    // from the same folder.
    EXPECT_EQ(bankSettings.record("Bank").asString("Crypto"), "");
    // The bank has to know the customer by the same INN that the customer's own settings carry.
    EXPECT_EQ(bankSettings.record("Bank").asString("ClientINN"), settings.record("SetPlat").asString("INN"));
    EXPECT_EQ(bankSettings.section("Signer").getCount(), 2);
    // The planned module stands in a record of its own, apart from the one in use. No SwitchSigner
    // exists yet, just as no client certificate does.
    EXPECT_EQ(bankSettings.record("Switch").asString("Crypto"), "alpha");
    EXPECT_FALSE(bankSettings.has("SwitchSigner"));
    EXPECT_EQ(std::filesystem::status(folder.path("BANK/bank.ini")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto bankCertificate = Certificate::readFile(folder.path("BANK/CARRIER/cert.pem"));
    ASSERT_TRUE(bankCertificate);
    EXPECT_EQ(Trust::ofCarrier(folder.path("BANK/CARRIER/"))->check(*bankCertificate), Code::Ok);
    EXPECT_TRUE(PracticeAuthority::open(folder.path("BANK/CA/"), ""));
    EXPECT_TRUE(certificateFiles(folder.path("BANK/CLIENTS/")).empty());
    // Loads the folder with the practice bank's own class, so the settings checked one by one
    // above are also shown to work together.
    const practicebank::Bank bank(folder.path("BANK"));
    EXPECT_EQ(bank.settings().crypto, practicebank::CryptoKind::Rsa);

    // The registration programs serve the request and its answers.
    std::map<int, std::string> libraries;
    const auto types = core::SimpleTask::fromText(folder.read("DATA/USERS/DEFAULT/qtype.dat"));
    // Maps each message type to the library that serves it. Should a type occur twice, the later
    // entry replaces the earlier one.
    for (const core::SimpleRecord& type : types.section("QTYPE"))
        libraries[type.asInt("TYPE")] = type.asString("DLL");
    EXPECT_EQ(libraries[264], "enrolwizard.dll");
    EXPECT_EQ(libraries[102], "enrolclassic.dll");
    // A type missing from the file comes out of operator[] as an empty name and so fails the
    // comparison, without a separate check.
    for (const int answer : {267, 269, 271, 272, 273, 275})
        EXPECT_EQ(libraries[answer], "enrolreply.dll") << answer;
    // Asks with contains(), because operator[] would add the missing type with an empty name.
    EXPECT_FALSE(libraries.contains(268) || libraries.contains(270) || libraries.contains(274));
}

// Runs the same checks of the bank for both modules, then branches: beta keeps its keys and
// certificates on carriers in KeyMP, delta uses the profiles of a utility and KeyCPR.
TEST(Mkinstall, GivesTheOlderCarriersAndTheUtilitysProfilesKeysOfOnePracticeAuthority)
{
    using namespace platform::certs;
    const test::TempFolder folder;
    for (const char* crypto : {"beta", "delta"}) {
        // Ends with a slash, since paths from the settings and literal ones are appended to it
        // directly.
        const std::string root = folder.path(crypto) + "/";
        const auto made = mkinstall({root, "--passphrase", "фраза-пароль", "--crypto", crypto});
        ASSERT_EQ(made.exitCode, 0) << made.output;
        const auto settings =
            core::SimpleTask::fromText(folder.read(std::string(crypto) + "/DATA/USERS/DEFAULT/zbr.ini"));
        const auto bank = Certificate::readFile(root + "BANK/KEYS/cert.pem");
        ASSERT_TRUE(bank);
        EXPECT_THAT(folder.read(std::string(crypto) + "/BANK/bank.ini"), HasSubstr(std::string("Crypto = ") + crypto));
        EXPECT_EQ(std::filesystem::status(root + "BANK/bank.ini").permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_TRUE(PracticeAuthority::open(root + "BANK/CA/", "")) << "the bank issues nothing";

        if (crypto == std::string("beta")) {
            EXPECT_EQ(settings.record("Interface").asString("CODE_DLL"), "sealbeta.dll");
            ASSERT_EQ(settings.section("KeyMP").getCount(), 2);
            for (const core::SimpleRecord& signature : settings.section("KeyMP")) {
                // The module keeps these paths in cp1251, from the installation.
                const auto path = [&](std::string_view key) {
                    // The bytes are marked as cp1251, converted to cp866 and put behind the root.
                    // Reading them as cp866 straight away would give a wrong path once a name has
                    // Cyrillic letters.
                    return root + WIN2DOS(WinText::fromBytes(signature.asString(key)));
                };
                EXPECT_TRUE(Keys::loadFile(path("KeyPath") + "DB\\CRYPT\\ckd.key", "фраза-пароль"_dos));
                // Compares whole certificates, so each signature must hold a copy of the very
                // certificate that the bank uses, not just one with the same name.
                EXPECT_EQ(Certificate::readFile(path("BankCert")).value(), *bank);
                EXPECT_EQ(Certificate::readFile(path("CertPath") + "cert0000.pem")->record().subject.commonName,
                          DOS2WIN(signature.asString("IdentRSA")));
            }
        } else {
            EXPECT_EQ(settings.record("Interface").asString("CODE_DLL"), "sealdelta.dll");
            // The bank is found by the full subject line of its certificate, which the settings
            // keep in cp866 while the certificate object gives cp1251.
            EXPECT_EQ(settings.record("SetCPR").asString("CertBank"), WIN2DOS(bank->subjectLine()));
            ASSERT_EQ(settings.section("KeyCPR").getCount(), 2);
            // The profiles name the password files, which only the owner reads.
            EXPECT_THAT(folder.read("delta/DATA/certutil.ini"), HasSubstr("[Директор]\nDefault = yes\n"));
            EXPECT_EQ(std::filesystem::status(root + "DATA/USERS/DEFAULT/KEYS/CPR/1/password").permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
            // The password file is UTF-8 with a single LF at its end, unlike the settings files
            // with their cp866 and CR LF.
            EXPECT_EQ(folder.read("delta/DATA/USERS/DEFAULT/KEYS/CPR/1/password"), "фраза-пароль\n");
        }
    }
}

// All these end with 2, the code for a command line that cannot be understood, as opposed to 1 for
// work that was refused.
TEST(Mkinstall, RefusesBadArguments)
{
    const test::TempFolder folder;
    // From the top: no folder, no pass phrase, a pass phrase without its value, a bank without a
    // port, an unknown channel, a port above 65535, an unknown module and a module without its
    // name. In the last two, --unregistered lacks the pass phrase or meets --crypto, which it
    // cannot be combined with.
    const std::vector<std::string> cases[] = {
        {},
        {folder.path()},
        {folder.path(), "--passphrase"},
        {folder.path(), "--passphrase", "x", "--bank", "host"},
        {folder.path(), "--passphrase", "x", "--channel", "pigeon"},
        {folder.path(), "--passphrase", "x", "--bank", "host:70000"},
        {folder.path(), "--passphrase", "x", "--crypto", "sigma"},
        {folder.path(), "--passphrase", "x", "--crypto"},
        {folder.path(), "--unregistered"},
        {folder.path(), "--passphrase", "x", "--unregistered", "--crypto", "alpha"},
    };
    for (const auto& arguments : cases)
        EXPECT_EQ(mkinstall(arguments).exitCode, 2) << testing::PrintToString(arguments);
    // Every case that names a folder names this one, so a single look at the end covers them all.
    EXPECT_FALSE(folder.exists("DATA"));
}

TEST(Mkinstall, RefusesAPassPhraseThatTheModuleWouldRefuse)
{
    const test::TempFolder folder;
    // Characters are counted, not bytes: "ключ5" has five, in ten bytes of UTF-8.
    for (const char* crypto : {"alpha", "beta", "gamma"}) {
        // The command line itself is in order, so the refusal comes as 1 and not 2. It must also
        // come before DATA is made, as checked below.
        const auto made = mkinstall({folder.path(crypto), "--passphrase", "ключ5", "--crypto", crypto});
        EXPECT_EQ(made.exitCode, 1) << crypto;
        EXPECT_THAT(made.output, HasSubstr("fewer than 6 characters")) << crypto;
        EXPECT_FALSE(folder.exists(std::string(crypto) + "/DATA")) << crypto;
    }
    // These two modules set no such limit: "demo" has four characters and still gives an
    // installation.
    for (const char* crypto : {"omega", "delta"}) {
        const auto made = mkinstall({folder.path(crypto), "--passphrase", "demo", "--crypto", crypto});
        EXPECT_EQ(made.exitCode, 0) << made.output;
    }
    EXPECT_GE(std::string_view(kPracticePassPhrase).size(), 6U) << "every module takes the practice pass phrase";
}

// Compares the menu with the message types for each module. Where the menu offers wizards, the
// types need a registration group; where it offers none, the group must be absent too.
TEST(Mkinstall, OffersEachInstallationTheRegistrationWizardsThatWorkOnItsKeys)
{
    const test::TempFolder folder;
    const std::vector<std::string> every{"_START", "_START_1", "_START_2", "_START_3"};
    // The wizard works on sealalpha's key section; where a module keeps its keys elsewhere, it can only make new ones.
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> wizards;
    } installations[] = {
        {{"--crypto", "alpha"}, every},   {{"--crypto", "beta"}, every}, {{"--crypto", "delta"}, {"_START"}},
        {{"--unregistered"}, {"_START"}}, {{"--crypto", "omega"}, {}},   {{"--crypto", "gamma"}, {}},
    };
    for (const auto& [options, wizards] : installations) {
        // The last option is different in every row, so it serves as the folder name and keeps the
        // installations apart; for the row without a module it is "--unregistered" itself.
        const std::string name = options.back();
        std::vector<std::string> arguments{folder.path(name), "--passphrase", kPracticePassPhrase};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const auto made = mkinstall(arguments);
        ASSERT_EQ(made.exitCode, 0) << made.output;

        std::vector<std::string> commands;
        const auto menu = core::SimpleTask::fromText(folder.read(name + "/DATA/USERS/DEFAULT/xtm.ini"));
        for (const core::SimpleRecord& item : menu.section("XTM")) {
            // Other items of the menu are skipped, but the wizards keep their order, which the
            // comparison with the expected list also checks.
            if (item.asString("File") == "enrolwizard.dll")
                commands.push_back(item.asString("Func"));
        }
        std::map<int, int> groups;
        int registrationGroup = -1;
        const auto types = core::SimpleTask::fromText(folder.read(name + "/DATA/USERS/DEFAULT/qtype.dat"));
        for (const core::SimpleRecord& type : types.section("QTYPE")) {
            groups[type.asInt("TYPE")] = type.asInt("MENU");
            // A heading of the list has type 0 and is told from other headings by its name, so its
            // menu number is picked out here; in `groups` several headings would overwrite one
            // another. The number stays -1 when there is no such heading.
            if (type.asInt("TYPE") == 0 && type.asString("NAME") == "Регистрация"_dos)
                registrationGroup = type.asInt("MENU");
        }

        EXPECT_EQ(commands, wizards) << name;
        // Without wizards there is no group that types 264 and 102 could belong to, so the two
        // checks after this are skipped.
        if (wizards.empty()) {
            EXPECT_EQ(registrationGroup, -1) << name;
            continue;
        }
        EXPECT_EQ(groups[264], registrationGroup) << name;
        EXPECT_EQ(groups[102], registrationGroup) << name;
    }
}

// Gives installSources one file of each kind and looks at the result: a copy, nothing at all, a
// table, compiled programs or a converted form.
TEST(Mkinstall, TreatsEachSourceByItsExtension)
{
    const test::TempFolder from, to;
    // Neither valid UTF-8 nor text: the lone LF would turn into CR LF and the high bytes would
    // change if the picture were treated as a settings file.
    from.write("logo.png", "\x89\n\xFF");
    from.write("common.inc", "shared");
    from.write("SUB/post.dat.tsv", "LOGIN:8\tNAME:20\nbank\tУчебный банк\n");
    from.write("view.qol", "string main() { return \"готово\"; }");
    // Only the last extension is taken off here, so the result is PROC1.APR, while view.qol
    // becomes view.qlx.
    from.write("PROC1.APR.qol", "int main() { return 1; }");
    from.write("view.form", "object Form: TfmGen\nend\n");
    installSources(from.path(), to.path(), {});

    EXPECT_EQ(to.read("logo.png"), "\x89\n\xFF");
    EXPECT_FALSE(to.exists("common.inc"));
    EXPECT_TRUE(to.exists("PROC1.APR") && to.exists("view.sdm"));
    // Runs the compiled program, which shows more than its existence would. The word comes back as
    // UTF-8 in the output.
    EXPECT_THAT(platform::runProcess({"qolc", {"--run", to.path("view.qlx")}})->output, HasSubstr("готово"));
    // Opened in SUB, so the folder structure of the sources has been kept, and the name read below
    // has gone from UTF-8 to cp866 on the way.
    core::DBFTable table("post", core::OpenFlags::ReadOnly, "post.dat", to.path("SUB/"), false);
    ASSERT_TRUE(table.getFirst());
    EXPECT_EQ(table.field("NAME").asString(), "Учебный банк"_dos);
}

// Starts the bank twice through the script: once with its port free, once with the port taken by
// the test. The second time the script must stop with the reason and not go on to the program.
TEST(Mkinstall, GivesThePracticeBankAPortOfItsOwnThatScriptsRunStopsWithout)
{
    const test::TempFolder folder;
    ASSERT_EQ(mkinstall({folder.path("practice"), "--passphrase", "x"}).exitCode, 0);
    const std::string port =
        core::SimpleTask::fromText(folder.read("practice/BANK/bank.ini")).record("Bank").asString("Port");
    // Bank and customer have to agree on the port, or the program would call where nobody listens.
    EXPECT_THAT(folder.read("practice/DATA/USERS/DEFAULT/zbr.ini"), HasSubstr("port = " + port + "\r\n"));

    // The script's own way of starting the bank.
    const auto startBank = [&] {
        // bash -c gives the first argument after the script to $0, so common.sh is $0, the folder
        // of the programs $1 and the installation $2. "and on" is printed only if
        // start_practice_bank succeeds.
        return platform::runProcess(
                   {"bash",
                    {"-c", R"(source "$0" && start_practice_bank "$1" "$2" && echo "and on")",
                     test::sourcePath("scripts/common.sh"), test::binPath(""), folder.path("practice")}})
            .value();
    };
    const platform::ProcessResult started = startBank();
    EXPECT_EQ(started.exitCode, 0) << started.output;
    EXPECT_THAT(started.output, HasSubstr("listens on 127.0.0.1:" + port + "\nand on"));

    // The socket lives to the end of the test and so keeps the port taken during the second start.
    // That listen() succeeds also shows that the first bank ended with its script.
    auto holder = platform::Socket::open();
    ASSERT_TRUE(holder && holder->listen({platform::kLoopbackAddress, static_cast<std::uint16_t>(std::stoi(port))}));
    const platform::ProcessResult stopped = startBank();
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_THAT(stopped.output, HasSubstr("cannot listen on 127.0.0.1:" + port));
    EXPECT_THAT(stopped.output, HasSubstr("cannot start, so the program does not either"));
    EXPECT_THAT(stopped.output, testing::Not(HasSubstr("and on")));
}

// Sends each signal at two moments: when the bank is already listening, and while its pipe is
// still being made. The first must free the port, the second must leave no temporary folder.
TEST(Mkinstall, LetsScriptsRunStopItsBankQuietlyWhenItIsInterrupted)
{
    const test::TempFolder folder;
    ASSERT_EQ(mkinstall({folder.path("practice"), "--passphrase", "x"}).exitCode, 0);
    const std::string port =
        core::SimpleTask::fromText(folder.read("practice/BANK/bank.ini")).record("Bank").asString("Port");
    // Serves as TMPDIR for the scripts, so whatever they leave behind can be seen without looking
    // through the system's own folder.
    std::filesystem::create_directories(folder.path("tmp"));

    for (const std::string signal : {"INT", "TERM", "HUP"}) {
        SCOPED_TRACE(signal);
        // Puts the steps behind a common start, with the programs in $1, the installation in $2
        // and the temporary folder in $3. In the steps, $$ is the shell itself, and the sleep
        // after the kill keeps the shell from simply reaching its end, so it is the signal that
        // takes it out.
        const auto script = [&](const std::string& steps) {
            return platform::runProcess({"bash",
                                         {"-c", R"(source "$0" && export TMPDIR="$3" && )" + steps,
                                          test::sourcePath("scripts/common.sh"), test::binPath(""),
                                          folder.path("practice"), folder.path("tmp")}})
                .value();
        };
        // As a Ctrl+C, a kill or a closed terminal to the script alone would: the bank is stopped, and waited for, on
        // the way out.
        const platform::ProcessResult interrupted =
            script(R"(start_practice_bank "$1" "$2" && kill -)" + signal + " $$; sleep 5");
        EXPECT_THAT(interrupted.output, HasSubstr("listens on 127.0.0.1:" + port));
        // "wait:" is how bash begins a complaint of its wait command, which would show that the
        // clean-up waited for something wrong.
        EXPECT_THAT(interrupted.output, testing::Not(HasSubstr("wait:")));
        auto after = platform::Socket::open();
        // Works only if the bank has already let go of the port, so a script that left without
        // waiting for it would be found out here.
        EXPECT_TRUE(after && after->listen({platform::kLoopbackAddress, static_cast<std::uint16_t>(std::stoi(port))}));

        // Stopped while the bank's line is being made, the script leaves no folder of it behind.
        script(R"(mkfifo() { command mkfifo "$@" && kill -)" + signal +
               R"( $$; }; start_practice_bank "$1" "$2"; sleep 5)");
        // The shell function above stands in for mkfifo: it makes the real pipe first and then
        // signals the script, so the interruption falls exactly when there is something to clean
        // up.
        EXPECT_TRUE(std::filesystem::is_empty(folder.path("tmp")));
    }
}

TEST(Mkinstall, LetsScriptsRunSayThatTheProgramRunsOnThePracticeFolderAlready)
{
    const test::TempFolder folder;
    ASSERT_EQ(mkinstall({folder.path("practice"), "--passphrase", kPracticePassPhrase}).exitCode, 0);

    // The first run holds the folder until it ends; the second is told so before it starts a bank of its own.
    const platform::ProcessResult second =
        platform::runProcess({"bash",
                              {"-c", R"(source "$0"
                       exec {first}< <(claim_practice_folder "$1"; echo held; exec sleep 60)
                       trap 'kill $!' EXIT
                       read -r _ <&"$first"
                       claim_practice_folder "$1"
                       echo "started")",
                               test::sourcePath("scripts/common.sh"), folder.path("practice")}})
            .value();
    // The first claim runs in a background process that prints "held" once it has the folder and
    // then sleeps. Reading that line before the second claim fixes the order, so the result does
    // not depend on timing, and the trap ends the sleeper with the script.
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_THAT(second.output, HasSubstr("The program is already running on the practice installation in"));
    EXPECT_THAT(second.output, testing::Not(HasSubstr("started")));

    // With the holder gone the folder can be claimed again, so an ended run does not block later
    // ones.
    const platform::ProcessResult afterwards =
        platform::runProcess({"bash",
                              {"-c", R"(source "$0" && claim_practice_folder "$1" && echo "started")",
                               test::sourcePath("scripts/common.sh"), folder.path("practice")}})
            .value();
    EXPECT_EQ(afterwards.exitCode, 0) << afterwards.output;
}

// Called in this process and not through the program, so that the type of the exception and the
// file it names can be checked.
TEST(Mkinstall, LeavesNothingBehindAFailure)
{
    const test::TempFolder from, to;
    from.write("DATA/a.ini", "good");
    // The long dash has no place in cp866, so installedText gives nothing for this file and the
    // installation fails; a.ini beside it is convertible.
    from.write("DATA/b.ini", "no — dash in cp866");
    to.write("mine.txt", "stays");

    EXPECT_THAT(
        [&] { makeInstallation({.folder = to.path(), .passPhrase = kPracticePassPhrase, .sources = from.path()}); },
        testing::ThrowsMessage<InstallError>(HasSubstr("b.ini")));
    // The folder existed before, with a file of the user's. Only what the failed run made may go,
    // so DATA is gone and mine.txt is still there.
    EXPECT_FALSE(to.exists("DATA"));
    EXPECT_TRUE(to.exists("mine.txt"));
}

}  // namespace
}  // namespace starter
