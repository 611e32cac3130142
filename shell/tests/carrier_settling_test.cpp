// A password change over a carrier of two keys, stopped at each write, sync and rename, and the next start of the
// program: from then on whatever reads the carrier's folder, a reserve copy or another module that never loads it,
// finds both keys under one password.

#include "contracts/certificate_module.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/certs/certificate.h"
#include "platform/certs/cms.h"
#include "platform/certs/keys.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/os/process.h"
#include "shell/startup/exit_code.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/shell/practice.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace shell {
namespace {

namespace certs = platform::certs;
using namespace std::string_literals;

constexpr std::string_view kNewPassword = "новый пароль"_dos;
/// An exchange by Директор, with the practice pass phrase.
const std::string kSession = "~4,0,DEFAULT,Директор,"s + test::Practice::kPassPhrase;

class CarrierSettling : public testing::Test {
protected:
    CarrierSettling()
    {
        // No channel: the unattended session ends at once, after everything that the start does.
        practice.writeUserFile("mod_plug.ini", "[MODULE]\nFile = nowhere.dll\nFunc = _START\n");
        practice.configure("Interface", "autoUpdate", "0");
        practice.configure("Interface", "AutoSeans", "1");
        const core::SimpleTask settings = core::readTask(practice.storedPath("DATA/USERS/DEFAULT/zbr.ini"));
        const core::SimpleRecord& signature = settings.record(contracts::kCertificateKeySection);
        carrier = practice.storedPath() + signature.asString(contracts::kKeyPath);
        certificate = carrier + signature.asString(contracts::kCertFile);
    }

    /// The real program, in a process of its own, as the next start after the stop.
    void start() const
    {
        std::vector<std::string> arguments{"60", test::binPath("frontdesk"), '-' + practice.path()};
        arguments.push_back("@Администратор");
        arguments.push_back(kSession);
        const auto result = platform::runProcess({"timeout", arguments});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->exitCode, static_cast<int>(ExitCode::ExchangeFailed)) << result->output;
    }

    /// The carrier's files as a plain copy of its folder takes them, without the carrier layer, which would settle it.
    [[nodiscard]] std::string copiedAsItLies(const test::TempFolder& into) const
    {
        const std::string copy = platform::storedPath(into.path("copy")) + "\\";
        EXPECT_TRUE(platform::createFolders(copy));
        for (const platform::FileInfo& file : platform::listFolder(carrier)) {
            if (!file.isFolder) {
                EXPECT_TRUE(platform::copyFile(carrier + file.name, copy + file.name)) << file.name;
            }
        }
        return copy;
    }

    /// How many keys of the folder the password opens; -1 when it leaves any out.
    static int openedWith(const std::string& folder, std::string_view password)
    {
        bool rejected = false;
        const auto keys = certs::Keys::load(folder, password, [&](const certs::KeyInfo&) { rejected = true; });
        return keys && !rejected ? static_cast<int>(keys->infos().size()) : -1;
    }

    test::Practice practice{starter::InstallOptions().bankPort, "alpha"};
    std::string carrier;
    std::string certificate;
};

TEST_F(CarrierSettling, AStartFinishesOrTakesBackAPasswordChangeThatAStopCutShort)
{
    ASSERT_TRUE(certs::generateKey(carrier, {.password = std::string(test::Practice::kPassPhrase)}));
    const test::TempFolder pristine;
    const std::string original = copiedAsItLies(pristine);
    ASSERT_EQ(openedWith(original, test::Practice::kPassPhrase), 2);

    int changed = 0;
    const int points = test::runAtEachKillPoint({
        .prepare =
            [&] {
                for (const auto& entry : std::filesystem::directory_iterator(platform::resolvePath(carrier)))
                    if (entry.is_regular_file())
                        std::filesystem::remove(entry.path());
                for (const platform::FileInfo& file : platform::listFolder(original))
                    ASSERT_TRUE(platform::copyFile(original + file.name, carrier + file.name));
            },
        .run =
            [&](int killAt) {
                test::dieAtFileEvent(killAt);
                return certs::changePasswords(carrier, test::Practice::kPassPhrase, kNewPassword) == certs::Code::Ok;
            },
        .check =
            [&](bool ended) {
                start();
                for (const auto& entry : std::filesystem::directory_iterator(platform::resolvePath(carrier))) {
                    const std::string name = entry.path().filename().string();
                    EXPECT_TRUE(!name.starts_with(platform::kDraftPrefix) || name == ".~draft-hold")
                        << name << " stays";
                }
                const test::TempFolder reserve;
                const std::string copy = copiedAsItLies(reserve);
                const int underOld = openedWith(copy, test::Practice::kPassPhrase);
                const int underNew = openedWith(copy, kNewPassword);
                EXPECT_TRUE((underOld == 2) != (underNew == 2)) << underOld << " and " << underNew;
                EXPECT_TRUE(!ended || underNew == 2);
                changed += underNew == 2 ? 1 : 0;

                const std::string_view password = underNew == 2 ? kNewPassword : test::Practice::kPassPhrase;
                const auto keys = certs::Keys::load(carrier, password);
                const auto own = certs::Certificate::readFile(certificate);
                ASSERT_TRUE(keys && own);
                EXPECT_TRUE(certs::sign("[PAYMENT]\r\nSUM = 1,234-00\r\n", *keys, *own));
            },
    });
    EXPECT_GT(points, 6);
    EXPECT_GT(changed, 1);  // the points after the note, and the change that ended
}

}  // namespace
}  // namespace shell
