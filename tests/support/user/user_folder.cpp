/*
 * Builds a throwaway installation on the disk and drives the program's process-wide account state
 * over it. The constructor writes the version file, the settings and the type registry, then logs
 * in; the destructor logs out and resets the path, share mode, date and change switch, which would
 * otherwise reach the next test. Changes to settings and registry are read back by the program, so
 * that it works with what a real start would load. Checked steps throw through require().
 */
#include "tests/support/user/user_folder.h"

#include "account/document_types.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/share.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/tables/database/database.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/script/script_engine.h"
#include "platform/os/file_system.h"
#include "view/counters.h"
#include "view/host.h"
#include "view/session.h"

#include <stdexcept>

namespace test {
namespace {

using account::QueueBase;

constexpr std::string_view kSettings = R"([Interface]
ShareMode = 0

[SetMod]
Send = DATA\USERS\DEFAULT\SEND
Receive = DATA\USERS\DEFAULT\RECEIVE
)";

constexpr std::string_view kRegistry = R"([QTYPE]
TYPE = 16
TNAME = PAYMENT
NAME = Платежное поручение
MENU = 1
STAT = 12
VIEW = payment
PRINT = payment.prn
BACK = 17
)";

void require(bool done, const std::string& what)
{
    // A throw from the constructor keeps a test body from running on a half-made installation.
    if (!done)
        throw std::runtime_error("UserFolder could not " + what);
}

std::string onDisk(std::string_view utf8)
{
    std::string bytes;
    // The check looks at the bytes already written: "a\nb" becomes "a\r\nb", while "a\r\nb" stays
    // as it is.
    for (const char character : platform::dosFromUtf8(utf8))
        bytes += character == '\n' && !bytes.ends_with('\r') ? "\r\n" : std::string(1, character);
    return bytes;
}

}  // namespace

UserFolder::UserFolder()
{
    // Raw bytes, so they go round writeText() and its conversion from UTF-8.
    folder.write(kData + "version.dat", "\xF4\x01");
    writeText(kUser + "zbr.ini", kSettings);
    writeText(kUser + "qtype.dat", kRegistry);
    logIn();
}

UserFolder::~UserFolder()
{
    logOut();
    account::setDefaultPath({});
    core::setShareMode(false);
    wxf::setSysDate({});
    wxf::enableChange();
}

void UserFolder::logOut()
{
    // logIn() starts with this, even from the constructor, so each call here has to accept that
    // nothing is open.
    wxf::setSharedValue(wxf::Settlement::GiveBack);
    account::closeUser();
    account::closeAllBase();
    core::closeDataBase();
}

void UserFolder::logIn()
{
    logOut();
    // The next two calls are given no folder, so the default path must point at the installation
    // before them.
    account::setDefaultPath(folder.path());
    account::initAllBase();
    require(account::initUser("default") == account::UserResult::Ok, "log in");
    setRights(account::Right::Administrator);
    account::setFullName("Иванова А.П."_dos);
    account::setCurQuery(QueueBase::Outgoing);
}

void UserFolder::setRights(account::RightsMask rights)
{
    account::setUserRights(kUserNumber, rights);
}

void UserFolder::share()
{
    setSetting("Interface", "ShareMode", "1");
    // The fresh login closes and reopens the tables, so that none stays open from the earlier
    // mode.
    logIn();
}

void UserFolder::setSetting(std::string_view section, std::string_view key, std::string_view value)
{
    account::getZBR_INIT()->setRec(section).add(key, value);
    account::getZBR_INIT()->setModified();
    require(account::reinitUser() == account::UserResult::Ok, "read the settings again");
}

void UserFolder::addType(const std::vector<std::pair<std::string, std::string>>& keys)
{
    core::SimpleRecord record;
    for (const auto& [key, value] : keys)
        record.add(key, value);

    core::TaskINI registry(account::getUserPath() + "qtype.dat");
    registry.open();
    core::SimpleSection& types = registry.add("QTYPE");
    // The position comes from the registry already loaded but is used on the copy just read, so
    // both must hold their records in the same order; openInfo() below keeps them level. A record
    // with TYPE 16 replaces PAYMENT, while TYPE 0 is appended.
    if (const int type = record.asInt("TYPE"); type != 0 && types.goTo(account::getIDByType(type, true)))
        types.get()->set(record);
    else
        types.add(record);
    require(registry.writeFile(registry.fileName()) && account::openInfo(), "change the registry");
}

std::string UserFolder::writeText(std::string_view name, std::string_view utf8) const
{
    return folder.write(name, onDisk(utf8));
}

std::string UserFolder::readText(std::string_view name) const
{
    std::string text = platform::toUtf8(folder.read(name));
    // Drops every CR, not just those before LF, so a lone CR does not show in the result.
    std::erase(text, '\r');
    return text;
}

void UserFolder::writeScript(std::string_view name, std::string_view utf8Source) const
{
    const TempFolder sources;
    std::string complaint;
    core::_setProgramMessage([&](std::string_view text) { complaint += platform::toUtf8(text); });
    const core::ProgramHandle program =
        core::_buildProgram(sources.write("script.qol", utf8Source), {}, core::SourceEncoding::Utf8);
    // The handler refers to the local `complaint`, so it is removed before require() can throw or
    // the function return.
    core::_setProgramMessage(nullptr);
    require(program && core::_saveProgram(program.get(), folder.path(name)), "compile a script:" + complaint);
}

std::string UserFolder::queueDocument(int type, std::string_view utf8, std::string_view comment, QueueBase base) const
{
    const bool incoming =
        base == QueueBase::Incoming || base == QueueBase::IncomingArchive || base == QueueBase::SessionIncoming;
    const auto path = core::makeAName(incoming ? account::getRecievePath() : account::getSendPath());
    const bool written = path && platform::writeFile(*path, onDisk(utf8));
    // Runs whether or not the write succeeded, and before require() can throw, so that the
    // reserved name is not left locked.
    core::unlockAName(written);
    require(written && account::appendTask(*path, type, comment, base), "queue a document");
    return core::getFileName(*path);
}

account::QueryTable& UserFolder::queue(QueueBase base)
{
    // The table is shared: logOut() closes all bases, so a reference must not be kept across
    // logIn() or share().
    account::QueryTable* table = account::openBase(base);
    require(table != nullptr, "open a queue");
    return *table;
}

Texts UserFolder::columnOf(std::string_view column, QueueBase base)
{
    account::QueryTable table(base);
    Texts values;
    for (bool found = table.getFirst(); found; found = table.getNext())
        values.push_back(platform::toUtf8(table.row().text(column)));
    return values;
}

}  // namespace test
