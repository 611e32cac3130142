#include "account/user.h"
#include "contracts/certificate_module.h"
#include "crypto/gamma/tests/support/token_user.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "tests/support/qt/windows.h"

#include <gmock/gmock.h>

#include <QWidget>
#include <filesystem>

namespace sealgamma {
namespace {

class TokenPaths : public testing::Test, protected TokenUser {
protected:
    // A path that is not absolute, and is taken for a folder, lies in the current one.
    TokenPaths() : before_(std::filesystem::current_path()) { std::filesystem::current_path(folder.path()); }
    ~TokenPaths() override { std::filesystem::current_path(before_); }

    static int checkCarrier(std::string_view path)
    {
        auto* check = core::getFunction(contracts::kCertificateModule, contracts::kCheckCryptoDrive);
        if (!check)
            throw std::runtime_error(platform::toUtf8(core::getDLLError()));
        return check(path, "Директор"_win);
    }

    /// A folder of that name is there too, so that a path taken for a folder gets the key.
    [[nodiscard]] bool madeKey(std::string_view path)
    {
        EXPECT_TRUE(platform::createFolders(account::remakePath(path)));
        return entry(contracts::kMakeKey)(path, path, "Директор"_win, "пароль1"_win, "01.02.2026", "01.02.2027")
            .has_value();
    }

private:
    std::filesystem::path before_;
};

// With no token in any reader, the certificate module reports a missing token exactly where the token library finds
// no token to keep a new key on; everywhere else both take the path for a folder.
TEST_F(TokenPaths, AreTheSameToTheCertificateModuleAndTheTokenLibrary)
{
    const std::string keys = platform::storedPath(folder.path("KEYS"));
    const struct {
        std::string path;
        bool onToken;
    } cases[] = {
        {"etoken:\\0007\\", true},          {"etoken:\\0007", true},         {"ETOKEN:\\0007\\", false},
        {"EToken:\\0007", false},           {"KEYS\\etoken:\\0007\\", true}, {keys + "\\0007\\", false},
        {keys + "\\etoken\\0007\\", false},
    };
    // The token library asks for the token's password at its first token path, and keeps it for the process.
    test::ModalScript script;
    script.then([](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Ввод пароля для доступа к eToken");
        test::typeText("1234\n");
    });
    for (const auto& [path, onToken] : cases) {
        EXPECT_EQ(checkCarrier(path), onToken ? 1 : 0) << path;
        EXPECT_EQ(madeKey(path), !onToken) << path;
    }
    EXPECT_EQ(boxes.errors.size(), 3U) << "one missing token for each token path";
}

}  // namespace
}  // namespace sealgamma
