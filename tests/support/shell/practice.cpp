/*
 * Makes an installation in a temporary folder, edits its files, and runs the shell on it inside
 * the test's own process. Practice deals with the files on disk, while LoggedIn works on state
 * that the whole process shares: it sets the default path, logs in, and resets that state at the
 * end. RunningShell adds the main window and drives it through the registration table and the menu
 * bar. The Practice object has to outlive both, because its temporary folder holds their data.
 */
#include "tests/support/shell/practice.h"

#include "account/user.h"
#include "platform/os/path_resolver.h"
#include "shell/login/login.h"
#include "shell/process_state.h"
#include "shell/rights/rights_base.h"
#include "shell/user_files.h"
#include "starter/mkinstall/sources.h"
#include "tests/support/qt/windows.h"

#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace test {
namespace {

const std::string kRoot = "Учебная установка/";
const std::string kUserFolder = "DATA/USERS/DEFAULT/";

}  // namespace

Practice::Practice(int bankPort, std::string_view crypto)
    : Practice(starter::InstallOptions{.bankPort = bankPort, .crypto = std::string(crypto)})
{}

Practice::Practice(starter::InstallOptions options)
{
    // Folder and pass phrase are set here whatever the caller put in them; the other options pass
    // through.
    options.folder = storedPath();
    options.passPhrase = kPassPhrase;
    starter::makeInstallation(options);
}

std::string Practice::path(std::string_view name) const
{
    // An empty name gives the root itself, with its closing slash.
    return folder_.path(kRoot + std::string(name));
}

std::string Practice::storedPath(std::string_view name) const
{
    return platform::storedPath(path(name));
}

void Practice::write(std::string_view name, std::string_view utf8) const
{
    // value() throws when the text cannot be converted, so the test stops before the file is
    // touched.
    starter::installFile(storedPath(name), starter::installedText(utf8).value());
}

void Practice::writeUserFile(std::string_view name, std::string_view utf8) const
{
    write(kUserFolder + std::string(name), utf8);
}

void Practice::configure(std::string_view section, std::string_view key, std::string_view value) const
{
    const std::string file = storedPath(kUserFolder + "zbr.ini");
    // The file is read, changed and written back as a whole, so the other settings survive.
    core::SimpleTask settings = core::readTask(file);
    settings.setRec(section).add(key, value);
    EXPECT_TRUE(settings.writeFile(file));
}

shell::Credentials Practice::addPerson(const shell::Credentials& person, account::RightsMask rights) const
{
    shell::ZBR_Rights base(storedPath(kUserFolder));
    EXPECT_EQ(base.open(), shell::RightsResult::Ok);
    EXPECT_EQ(base.add(person.name, person.password, rights), shell::RightsResult::Ok);
    // Giving the person back lets the call stand as the login argument of LoggedIn or
    // RunningShell. A failed expectation above is noted, but does not stop this.
    return person;
}

shell::Credentials Practice::administrator()
{
    return {std::string(shell::kAdministrator), ""};
}

shell::StartOptions Practice::options(const shell::Credentials& person) const
{
    return {.installation = storedPath(), .person = person};
}

LoggedIn::LoggedIn(const Practice& practice, const shell::Credentials& person)
{
    // logIn() is given no folder, so the default path has to be set before it.
    account::setDefaultPath(practice.storedPath());
    std::ignore = shell::bindLibraries();  // A test that needs the lists has them built.
    EXPECT_TRUE(shell::logIn(shell::kDefaultProfile, person));
}

LoggedIn::~LoggedIn()
{
    // The data is closed while the process state still stands; the reset then keeps this login
    // from reaching the next test.
    shell::closeData();
    shell::processState() = {};
}

// The login is the base class and the window a member, so the login comes before the window is
// built, and the window is gone before the data is closed.
RunningShell::RunningShell(const Practice& practice, const shell::Credentials& person) : LoggedIn(practice, person)
{
    window_.open();
    showActive(window_);
}

std::string RunningShell::selected()
{
    const contracts::ModuleEntry* entry = window_.host().selectedEntry();
    return entry ? entry->name : std::string();
}

std::vector<std::string> RunningShell::entries()
{
    std::vector<std::string> names;
    for (auto name = table().FirstEntryName(); name; name = table().NextEntryName())
        names.push_back(*name);
    return names;
}

void RunningShell::runMenuItem(const QString& caption)
{
    // findChildren also looks inside the submenus. The caption must equal the item's text exactly,
    // any & included, and the first match wins.
    for (QAction* item : window_.menuBar()->findChildren<QAction*>()) {
        if (item->text() == caption)
            return item->trigger();
    }
    ADD_FAILURE() << "no menu item " << caption;
}

}  // namespace test
