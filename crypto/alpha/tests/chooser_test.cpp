/*
 * Drives the dialog that the kGetNameUser entry opens over the KeyMP section, and checks what it
 * offers and returns. Records are added first, then a script step is queued that will answer the
 * dialog, and the entry is called last: it returns once the modal dialog is closed, so a step
 * queued after the call would come too late.
 */
#include "account/user.h"
#include "contracts/crypto_module.h"
#include "crypto/alpha/tests/module_test.h"
#include "kernel/data/taskfile/task_ini.h"
#include "tests/support/qt/windows.h"

#include <QComboBox>

namespace sealalpha {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Chooser : public ModuleTest {
protected:
    static void addSignatures(const std::vector<std::pair<std::string, std::string>>& namesAndRoles)
    {
        core::SimpleSection& signatures = account::getZBR_INIT()->add("KeyMP");
        for (const auto& [name, role] : namesAndRoles)
            signatures.add({{"IdentRSA", name}, {"StatRSA", role}, {"KeyPath", "keys\\"}});
    }

    test::ModalScript script;
};

TEST_F(Chooser, OffersTheSignaturesThatHaveARoleAndGivesTheChosenOne)
{
    // Role "0" keeps the middle record out of the list, so index 1 stands for the third record,
    // not the second. Names are stored as _dos text and come back as _win.
    addSignatures({{"Директор"_dos, "8"}, {"Без роли"_dos, "0"}, {"Бухгалтер"_dos, "4"}});
    QStringList offered;
    const auto choose = [&](int index, const QString& button) {
        // The step runs after choose has returned, so index and button are captured by value and
        // the outer list by reference.
        script.then([&offered, index, button](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Выбор ключевого носителя");
            auto* list = dialog.findChild<QComboBox*>();
            EXPECT_FALSE(list->isEditable());
            EXPECT_EQ(list->currentIndex(), 0);
            offered.clear();
            for (int row = 0; row < list->count(); ++row)
                offered.append(list->itemText(row));
            list->setCurrentIndex(index);
            test::saveScreenshot(dialog, "sealalpha-signature-chooser");
            test::clickButton(dialog, button);
        });
    };
    choose(1, "Выбор");
    EXPECT_EQ(entry(contracts::kGetNameUser)(), "Бухгалтер"_win);
    EXPECT_EQ(offered, QStringList({"Директор", "Бухгалтер"}));

    // Row 1 is selected again before cancelling: a selection alone must not be returned, and
    // cancelling is no error.
    choose(1, "Отмена");
    EXPECT_EQ(entry(contracts::kGetNameUser)(), std::nullopt);
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Chooser, TellsThatNoSignatureHasARole)
{
    // An empty section and a section whose one record has role "0" must end alike.
    for (const auto& signatures : {std::vector<std::pair<std::string, std::string>>{}, {{"Директор"_dos, "0"}}}) {
        boxes.clear();
        addSignatures(signatures);
        EXPECT_EQ(entry(contracts::kGetNameUser)(), std::nullopt);
        EXPECT_THAT(boxes.errors, ElementsAre("Нет ни одной действительной подписи"));
    }
}

}  // namespace
}  // namespace sealalpha
