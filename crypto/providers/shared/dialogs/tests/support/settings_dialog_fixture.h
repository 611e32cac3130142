#pragma once

// A crypto module's settings dialog, opened through the module's _SET_CODE as the shell opens it. The user fixture
// names the module: it is a test::UserFolder with a static entry() into the plug-in.

#include "contracts/crypto_module.h"
#include "kernel/data/taskfile/simple_task.h"
#include "tests/support/main_window/main_window.h"
#include "tests/support/qt/windows.h"
#include "tests/support/user/message_boxes.h"

#include <gmock/gmock.h>
#include <initializer_list>
#include <type_traits>

namespace test {

/// Focuses that row of the dialog's list of signatures.
void selectSignature(QWidget& dialog, int row);

/// The text of the dialog's edit of that name.
[[nodiscard]] QString fieldOf(QWidget& dialog, const char* name);

/// Each named record of the section as the values of the keys joined by "|", in UTF-8.
[[nodiscard]] Texts recordsOf(const core::SimpleTask& settings, std::string_view section,
                              std::initializer_list<std::string_view> keys);

template <class User>
struct AsTest : testing::Test, User {};

template <class User>
class SettingsDialogTest : public std::conditional_t<std::is_base_of_v<testing::Test, User>, User, AsTest<User>> {
protected:
    void open() { User::entry(contracts::kSetCode)("Кодирование"_dos, ""); }

    /// The settings as the dialog left them on disk.
    [[nodiscard]] core::SimpleTask saved() const
    {
        return core::SimpleTask::fromText(this->folder.read(this->kUser + "zbr.ini"));
    }

    [[nodiscard]] Texts savedSignatures(std::string_view section, std::initializer_list<std::string_view> keys) const
    {
        return recordsOf(saved(), section, keys);
    }

    ModalScript script;
};

}  // namespace test
