// Every road to the bank's registration starts in the menus of a practice installation with certificates.

#include "tests/road/office.h"

namespace road {
namespace {

/// The command's own caption in the menu, and the caption of the window it opens.
struct Command {
    QString menuItem;
    QString window;
};

const Command kWizardModes[] = {
    {"Мастер перехода на новые ключи криптографии", "Мастер перехода на новые ключи криптографии"},
    {"Мастер создания запроса на сертификат", "Мастер создания запроса на сертификат"},
    {"Мастер подключения новой организации", "Мастер подключения новой организации"},
    {"Мастер плановой смены ключей", "Мастер плановой смены ключей"},
};

/// What "Создать" makes in its group "Регистрация".
const Command kRequests[] = {
    {"Запрос на регистрацию", "Мастер перехода на новые ключи криптографии"},
    {"Запрос на регистрацию организации", "Ввод параметров организации"},
};

class RegistrationMenus : public Office, public testing::WithParamInterface<const char*> {
protected:
    RegistrationMenus() : Office(GetParam()) {}

    /// Expects the command's window and leaves it with Esc.
    void expectWindow(const QString& caption)
    {
        dialogs.then([caption](QWidget& window) {
            EXPECT_EQ(window.windowTitle(), caption);
            test::pressKey(Qt::Key_Escape);
        });
    }
};

TEST_P(RegistrationMenus, OfferEveryModeOfTheWizardAndBothRequestMakers)
{
    firstDay([&] {
        for (const auto& [item, window] : kWizardModes) {
            expectWindow(window);
            chooseInMenuBar("Настройки", item);
        }
        goTo(kPreparation);
        for (const auto& [item, window] : kRequests) {
            expectWindow(window);
            choose("Создать", {"Регистрация", item});
        }
        EXPECT_THAT(rows(), testing::IsEmpty()) << "nothing was queued";
        leave();
    });
}

INSTANTIATE_TEST_SUITE_P(CertificateModules, RegistrationMenus, testing::Values("alpha", "beta", "delta"));

}  // namespace
}  // namespace road
