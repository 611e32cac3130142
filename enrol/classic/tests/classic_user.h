#pragma once

#include "crypto/beta/tests/support/carrier_user.h"
#include "enrol/classic/data_module.h"
#include "enrol/classic/tests/scripted_dialogs.h"
#include "platform/os/file_system.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"

namespace enrolclassic {

/// A text as the bank receives it: cp1251 with CR LF.
inline std::string asSent(std::string_view utf8)
{
    const WinText text = platform::winFromUtf8(utf8);
    std::string bytes;
    for (const char character : text.bytes()) {
        if (character == '\n')
            bytes += '\r';
        bytes += character;
    }
    return bytes;
}

/// A hand-written message of this folder, as it is sent.
inline std::string sentForm(std::string_view name)
{
    return asSent(platform::readFile(test::sourcePath("enrol/classic/tests/" + std::string(name))).value_or(""));
}

/// An installation with the carrier crypto module and the data module of one run over scripted dialogs.
class ClassicUser : public sealbeta::CarrierUser {
public:
    static constexpr int kKeystrokes = 17;

    /// Types what the crypto module's keystroke dialog asks for, once for each key made.
    static void typeKeystrokes(test::ModalScript& script)
    {
        for (int index = 0; index < kKeystrokes; ++index)
            script.then([index](QWidget&) { test::typeText(QString(QChar('a' + index))); });
    }

    /// A new organisation, as confirmed in its dialog.
    OrgRow& addOrganisation(std::string_view name, int countSign = kSecondSign,
                            std::string_view account = "40702 810 0 00000000001")
    {
        dialogs.organisation = [&](OrgRow& row) {
            row.name = platform::winFromUtf8(name);
            row.account = platform::winFromUtf8(account);
            row.countSign = countSign;
            return true;
        };
        EXPECT_TRUE(dm.editOrganisation(true));
        return *dm.mdOrg.current();
    }

    /// A key of the table with a role nowhere yet; its folder need not exist.
    int addKey(std::string_view name)
    {
        const int id = dm.mdUser.append({platform::winFromUtf8(name), pki.folder().path("keys/")}).id;
        dm.mdUser.post();
        return id;
    }

    ScriptedDialogs dialogs;
    Tdm dm{dialogs};
    test::ModalScript script;
};

}  // namespace enrolclassic
