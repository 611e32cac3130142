#pragma once

// The real shell on a real installation, inside a test program: desk_test(X QT LINKS shell_test_support NEEDS ...).
//
//     const test::Practice practice;
//     test::RunningShell shell(practice);
//     shell.select("WORK");
//     test::ModalScript script;
//     script.answer("Вы хотите удалить", "Да");
//     test::pressKey(Qt::Key_Delete);
//
// For a whole run with its login and its exit, call shell::runProgram(practice.options()).

#include "account/rights.h"
#include "shell/startup/program.h"
#include "shell/window/main_window.h"
#include "starter/mkinstall/installation.h"
#include "tests/support/folders.h"

namespace test {

/// A fresh practice installation in a temporary folder. Its administrator has no password yet.
class Practice {
public:
    static constexpr const char* kPassPhrase = starter::kPracticePassPhrase;

    /// The crypto module by its short name, as mkinstall --crypto takes it.
    explicit Practice(int bankPort = starter::InstallOptions().bankPort,
                      std::string_view crypto = starter::InstallOptions().crypto);

    /// Made with these options, in a folder of its own and with its own pass phrase.
    explicit Practice(starter::InstallOptions options);

    /// The real path (UTF-8) of a name inside, such as "DATA/common.ini". It holds a blank and Cyrillic letters.
    [[nodiscard]] std::string path(std::string_view name = {}) const;

    /// The same as a stored path.
    [[nodiscard]] std::string storedPath(std::string_view name = {}) const;

    /// Replace a file with UTF-8 text, converted as mkinstall does; the second, a file of the user DEFAULT.
    void write(std::string_view name, std::string_view utf8) const;
    void writeUserFile(std::string_view name, std::string_view utf8) const;

    /// Sets a key in the first record of a section of zbr.ini, before the shell starts. Texts are cp866.
    void configure(std::string_view section, std::string_view key, std::string_view value) const;

    shell::Credentials addPerson(const shell::Credentials& person, account::RightsMask rights) const;

    [[nodiscard]] static shell::Credentials administrator();

    /// What logs that person in without a window.
    [[nodiscard]] shell::StartOptions options(const shell::Credentials& person = administrator()) const;

private:
    TempFolder folder_;
};

/// A person who is logged in, with the shell's message boxes and exports but no main window.
class LoggedIn {
public:
    explicit LoggedIn(const Practice& practice, const shell::Credentials& person = Practice::administrator());
    ~LoggedIn();
    LoggedIn(const LoggedIn&) = delete;
    LoggedIn& operator=(const LoggedIn&) = delete;
};

/// The same with the main window, shown and active, and the modules of mod_plug.ini that have been built.
class RunningShell : LoggedIn {
public:
    explicit RunningShell(const Practice& practice, const shell::Credentials& person = Practice::administrator());

    [[nodiscard]] shell::TForm1& window() { return window_; }
    [[nodiscard]] contracts::RegistrationTable& table() { return window_.host(); }

    void select(std::string_view entry) { table()._CHANGE_NODE(entry); }
    void send(contracts::Command code, std::string_view text = {}) { table().PostEntryEvent(code, text); }

    /// Empty when nothing is selected.
    [[nodiscard]] std::string selected();

    /// In display order.
    [[nodiscard]] std::vector<std::string> entries();

    /// Chooses the item of the menu bar that has this caption.
    void runMenuItem(const QString& caption);

private:
    shell::TForm1 window_;
};

}  // namespace test
