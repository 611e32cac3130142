#include "enrol/reply/switch_signal.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

namespace enrolreply {
namespace {

constexpr std::string_view kServerList = "DATA\\ip.ini";
constexpr int kHighestPort = 65535;

struct Server {
    std::string id;
    std::string name;
    std::string address;
    int port = 0;
};

/// The listed server of that address and port, or a new one under its own name.
std::optional<Server> knownServer(const std::string& address, int port, const std::string& name)
{
    core::TaskINI list(account::remakePath(kServerList));
    // A workstation that never had a list starts one; one that cannot be read is not overwritten.
    if (!list.open() && platform::exists(list.fileName())) {
        // "отрытия" is the system's spelling, here and below.
        wxf::wxfWinErrorMessage("Ошибка отрытия файла настроек IP соединений"_win);
        return std::nullopt;
    }
    core::SimpleSection& servers = list.add("IP");
    for (const core::SimpleRecord& server : servers)
        if (server.asString("addr") == address && server.asInt("port") == port)
            return Server{server.asString("id"), server.asString("name"), address, port};

    servers.add({{"id", name}, {"name", name}, {"addr", address}, {"port", std::to_string(port)}});
    list.setModified();
    if (!list.save()) {
        wxf::errMsg(wxf::ErrorText::WriteDisk);
        return std::nullopt;
    }
    return Server{name, name, address, port};
}

void describe(core::SimpleRecord& record, const Server& server, bool withId)
{
    if (withId)
        record.add("id", server.id);
    record.add("name", server.name);
    record.add("addr", server.address);
    record.add("port", server.port);
}

}  // namespace

int applySwitchSignal(std::string_view path)
{
    core::SimpleTask signal;
    if (!signal.readFile(path)) {
        wxf::wxfWinErrorMessage("Ошибка отрытия файла запроса"_win);
        return 1;
    }
    core::TaskINI* settings = account::getZBR_INIT();
    if (!settings || !signal.has("Host"))
        return 1;
    const core::SimpleSection& host = signal.section("Host");
    const core::SimpleRecord* first = host.empty() ? nullptr : host.at(0);
    const std::string address = first ? first->asString("HOST") : std::string();
    const int port = first ? first->asInt("PORT") : 0;
    if (address.empty() || port < 1 || port > kHighestPort) {
        wxf::wxfWinErrorMessage("В данных запроса нет необходимых сведений !!!"_win);
        return 1;
    }

    // The transport calls the servers of VOR in their order; IP is where the server was kept before.
    core::SimpleTask& open = *settings;
    if (!open.has("IP") && !open.has("VOR")) {
        wxf::wxfWinErrorMessage("Не найдена секция IP с файле ZBR.INI !!!"_win);
        return 1;
    }
    const auto server = knownServer(address, port, first->asString("NAME"));
    if (!server)
        return 1;

    const core::SimpleTask former = open;
    for (const std::string_view section : {"IP", "VOR"})
        if (open.has(section))
            describe(open.setRec(section), *server, section == "IP");
    settings->setModified();
    if (!settings->save()) {
        open = former;
        wxf::errMsg(wxf::ErrorText::WriteDisk);
        return 1;
    }
    wxf::wxfWinShowMessage("Настройка программы на использование новой системы шифрования выполнено успешно !"_win);
    return 0;
}

}  // namespace enrolreply
