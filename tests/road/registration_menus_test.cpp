// Every road to the bank's registration starts in the menus of a practice installation with certificates, or of one
// that is to switch to them. Each offers the wizards that work on its keys, and each of those takes the first step.

#include "tests/road/office.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace road {
namespace {

inline const QString kSwitch = "Мастер перехода на новые ключи криптографии";
inline const QString kCertificateRequest = "Мастер создания запроса на сертификат";
inline const QString kNewOrganisation = "Мастер подключения новой организации";
inline const QString kScheduledChange = "Мастер плановой смены ключей";

struct Installation {
    std::string name;
    starter::InstallOptions options;
    /// In the order of the menu; each is also the caption of the wizard's window.
    QStringList wizards;
};

void PrintTo(const Installation& installation, std::ostream* out)
{
    *out << installation.name;
}

const Installation kInstallations[] = {
    {"alpha", {.crypto = "alpha"}, {kSwitch, kCertificateRequest, kNewOrganisation, kScheduledChange}},
    {"beta", {.crypto = "beta"}, {kSwitch, kCertificateRequest, kNewOrganisation, kScheduledChange}},
    {"delta", {.crypto = "delta"}, {kSwitch}},
    {"unregistered", {.unregistered = true}, {kSwitch}},
};

class RegistrationMenus : public Office, public testing::WithParamInterface<Installation> {
protected:
    RegistrationMenus() : Office(GetParam().options) {}

    [[nodiscard]] QStringList wizardsInMenu()
    {
        QStringList wizards;
        for (QAction* title : window().menuBar()->actions()) {
            if (title->text() != "Настройки" || !title->menu())
                continue;
            for (const QAction* item : title->menu()->actions()) {
                if (item->text().startsWith("Мастер"))
                    wizards << item->text();
            }
        }
        return wizards;
    }

    /// Expects the wizard, moves on from its introduction and leaves it with Esc.
    void expectWizard(const QString& caption)
    {
        dialogs.then([caption](QWidget& wizard) {
            EXPECT_EQ(wizard.windowTitle(), caption);
            auto* back = wizard.findChild<QPushButton*>("bBack");
            ASSERT_TRUE(back);
            EXPECT_FALSE(back->isEnabled()) << "on the introduction";
            test::pressKey(Qt::Key_F3);
            EXPECT_TRUE(back->isEnabled()) << caption << " stays on its introduction";
            test::pressKey(Qt::Key_Escape);
        });
    }

    /// Describes an organisation, which leads on to the keys of its signatures, and leaves those with Esc.
    void expectClassicRequest()
    {
        dialogs
            .then([](QWidget& organisation) {
                EXPECT_EQ(organisation.windowTitle(), "Ввод параметров организации");
                const auto edits = organisation.findChildren<QLineEdit*>();
                ASSERT_GE(edits.size(), 3);
                edits[0]->setText("ООО \"Учебная организация\"");
                edits[1]->setText("40702810500000012345");
                edits[2]->setText("1234");
                test::clickButton(organisation, "Сохранить");
            })
            .then([](QWidget& keys) {
                EXPECT_EQ(keys.windowTitle(), "Выбор ключей шифрования");
                test::pressKey(Qt::Key_Escape);
            });
    }
};

TEST_P(RegistrationMenus, OfferTheWizardsThatWorkOnTheKeysAndBothRequestMakers)
{
    firstDay([&] {
        EXPECT_EQ(wizardsInMenu(), GetParam().wizards);
        for (const QString& wizard : GetParam().wizards) {
            expectWizard(wizard);
            chooseInMenuBar("Настройки", wizard);
        }
        goTo(kPreparation);
        expectWizard(kSwitch);
        choose("Создать", {"Регистрация", "Запрос на регистрацию"});
        expectClassicRequest();
        choose("Создать", {"Регистрация", "Запрос на регистрацию организации"});
        EXPECT_THAT(rows(), testing::IsEmpty()) << "nothing was queued";
        leave();
    });
}

INSTANTIATE_TEST_SUITE_P(Installations, RegistrationMenus, testing::ValuesIn(kInstallations),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace road
