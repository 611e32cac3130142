// What scripts may do with the user's settings, types and queues. docs/formats/script-libraries.md lists it.

#include "account/data_version.h"
#include "account/document_types.h"
#include "account/query_table.h"
#include "account/queue_bases.h"
#include "account/user.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/script/script_library.h"
#include "platform/os/export_guard.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "view/host.h"

namespace acctlib5 {
namespace {

using account::QueueBase;

void markSettingsModified()
{
    if (core::TaskINI* settings = account::getZBR_INIT())
        settings->setModified();
}

void addUser(core::ScriptLibrary& library)
{
    library.add("getZBR_INIT", account::getZBR_INIT);
    library.add("updateZBR_INIT", markSettingsModified);
    library.add("relPath", account::remakePath);
    library.add("getUserName", [] { return account::getUserName(); });
    library.add("getFullName", [] { return account::getFullName(); });
    library.add("getUserPath", [] { return account::getUserPath(); });
    library.add("getSendPath", [] { return account::getSendPath(); });
    library.add("getRecievePath", [] { return account::getRecievePath(); });
}

void addDocumentTypes(core::ScriptLibrary& library)
{
    library.add("getIDByType", account::getIDByType);
    library.add("getTypeByID", account::getTypeByID);
    library.add("getTypeByName", account::getTypeByName);
    library.add("getStatusByType", account::getStatusByType);
    library.add("getProcByType", account::getProcByType);
    library.add("getQueryName", account::getQueryName);
    library.add("getViewByType", account::getViewByType);
    library.add("getPrintByType", account::getPrintByType);
    library.add("getDLLByType", account::getDLLByType);
    library.add("getNameByType", account::getNameByType);
    library.add("getInfoByNum", account::getInfoByNum);
    library.add("isAnswer", account::isAnswer);
    library.add("task2stat", [](int menu, int n) { return account::task2stat(n, menu); });
}

/// The row goes first: one that cannot be deleted must keep its files.
bool removeRec(core::DTable& table, std::string_view folder)
{
    const account::QueueRow row(table);
    const std::string names[] = {row.source(), row.dest()};
    if (!table.deleteRecord())
        return false;
    for (const std::string& name : names) {
        if (const auto path = platform::joinPlainName(folder, name))
            platform::removeFile(*path);
    }
    return true;
}

bool makeAName(std::string_view folder, std::string& name)
{
    name = core::makeAName(folder).value_or("");
    return !name.empty();
}

void addQueues(core::ScriptLibrary& library)
{
    library.add("openBase", account::openBase);
    library.add("closeBase", account::closeBase);
    library.add("appendTask", account::appendTask);
    library.add("removeRec", removeRec);
    library.add("makeAName", makeAName);
    library.add("unlockAName", core::unlockAName);
}

enum class OpenResult { Done = 0, NoVersionFile = 1, OtherVersion = 2, NoUser = 3 };

/// The shell's start, for a script that runs without it.
OpenResult openZBR(std::string_view path, std::string_view user)
{
    account::setDefaultPath(path);
    if (const account::DataVersion version = account::checkDataVersion(); version != account::DataVersion::Current)
        return version == account::DataVersion::Missing ? OpenResult::NoVersionFile : OpenResult::OtherVersion;

    account::initAllBase();
    if (account::initUser(user.empty() || user == "0" ? "DEFAULT" : user) != account::UserResult::Ok)
        return OpenResult::NoUser;
    account::setUserRights(0, account::Right::Administrator);
    wxf::setMainModule("frontdesk.dll");
    return OpenResult::Done;
}

void closeZBR()
{
    account::closeUser();
    account::closeAllBase();
}

}  // namespace
}  // namespace acctlib5

EXPORTED int _QOL_REGISTRATION(core::VarTable& table)
{
    return platform::guardExport(0, [&] {
        core::ScriptLibrary library(table);
        acctlib5::addUser(library);
        acctlib5::addDocumentTypes(library);
        acctlib5::addQueues(library);
        library.add("openZBR", acctlib5::openZBR);
        library.add("closeZBR", acctlib5::closeZBR);
        library.add("getZVQ", account::getZVQ_Mode);
        return 1;
    });
}
CHECK_EXPORT(core::kQolRegistration, _QOL_REGISTRATION);

EXPORTED std::string_view _QOL_LIBINFO()
{
    return "\tМодуль: ACCTCORE\n"
           "\tСостав: Доступ к данным пользователя\n"
           "\tВерсия: 1.00\n"
           "\tНастройки, типы документов и очереди\n"_dos;
}
CHECK_EXPORT(core::kQolLibInfo, _QOL_LIBINFO);
