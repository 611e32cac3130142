/*
 * Carries one session from loading the coder to closing the last socket. The coder and the user's
 * settings are fetched on the thread of the windows; the walk over the servers then works from
 * that copy. The servers are tried in their order until a dialogue completes or the block's state
 * forbids another attempt. The state is asked again between steps, and the waits ask it too, so a
 * run can be ended in the middle of a connection.
 */
#include "comm/tcp/run.h"

#include "account/user.h"
#include "comm/parcel/frame.h"
#include "comm/tcp/coder.h"
#include "comm/tcp/dial_up/step.h"
#include "comm/tcp/dialogue.h"
#include "comm/tcp/login.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/format_text.h"
#include "platform/ui/ui_thread.h"

#include <system_error>
#include <utility>

namespace tcplink {
namespace {

using contracts::ChannelState;
using contracts::RunResult;
using platform::Socket;

constexpr std::string_view kBanner = "\033[1m\033[33mМодуль связи по TCP/IP, версия 5.0.3.6\r\n"
                                     "Обмен документами с банком\033[0m\r\n"_dos;
constexpr std::string_view kOk = "OK\r\n";
constexpr std::string_view kFailed = "\033[1mFAILED\033[0m\r\n";

struct Server {
    std::string address;
    int port = 0;
};

/// All that a run needs of the user, whose settings belong to the thread of the windows.
struct UserSettings {
    std::string name;
    std::string logPath;
    Folders folders;
    std::vector<Server> servers;
};

std::vector<Server> readServers(const ChannelNames& names)
{
    std::vector<Server> servers;
    const core::TaskINI* settings = account::getZBR_INIT();
    // The first section that exists is the only one read, even if it lists no servers. Sections
    // are not merged, so the order of the names is their priority.
    for (const std::string_view section : names.serverSections) {
        if (!settings || !settings->has(section))
            continue;
        for (const core::SimpleRecord& server : settings->section(section))
            servers.push_back({server.asString("addr"), server.asInt("port")});
        break;
    }
    return servers;
}

UserSettings readUserSettings(const ChannelNames& names)
{
    return {.name = account::getUserName(),
            .logPath = account::remakePath(formatText("DATA\\USERS\\%s\\rovod.log", account::getUserName())),
            .folders = {.send = account::getSendPath(), .receive = account::getRecievePath()},
            .servers = readServers(names)};
}

// Tries the servers one after another with at most one socket open. It borrows the block, the
// settings, the coder and the stop flag, which must all outlive it. Constructing it creates the
// log file.
class ServerWalk {
public:
    ServerWalk(const contracts::SeansBlock& block, const UserSettings& user, contracts::ACodeSes& coder,
               std::atomic<bool>& stop)
        : block_(block), user_(user), coder_(coder), stop_(stop), log_(user.logPath)
    {}

    /// True when a dialogue reached its end.
    bool run()
    {
        log_.write("Started ...");
        if (!prepareSocket())
            return false;

        bool completed = false;
        // With no servers the loop does not run and the result is false.
        for (const Server& server : user_.servers) {
            const bool connected = connect(server);
            // The order matters: talk() dereferences the socket, which is sure to be there only
            // after a successful connect().
            completed = connected && isWorking() && talk();
            closeSocket(connected);
            // A server that could not be reached is followed by the next one unless the state is
            // Ending. After a connection that did not complete, only NextChannel lets the walk go
            // on.
            const ChannelState state = block_.state();
            if (completed || state == ChannelState::Ending || (connected && state != ChannelState::NextChannel))
                break;
        }
        log_.write("Session closed -1");
        return completed;
    }

private:
    bool isWorking() const { return block_.state() == ChannelState::Working; }

    /// Finishes the line of a step in the window.
    bool report(bool succeeded, std::string_view failure)
    {
        block_.print(succeeded ? kOk : kFailed);
        if (!succeeded)
            log_.write(failure);
        return succeeded;
    }

    bool prepareSocket()
    {
        block_.print("WinSocket init ... ");
        block_.print(kOk);
        if (!isWorking())
            return false;

        block_.print("Try to open socket ... ");
        socket_ = Socket::open();
        // The report comes first, so the line in the window is finished even when the state has
        // changed meanwhile.
        if (!report(socket_.has_value(), "Can't open socket") || !isWorking())
            return false;

        block_.print("Binding ... ");
        return report(socket_->bind({}), "bind fail") && isWorking();
    }

    bool connect(const Server& server)
    {
        // One wait serves both resolving and connecting, and is called off once the state is no
        // longer Working.
        const platform::Wait wait{parcel::kLongestSilence, [this] { return !isWorking(); }};
        block_.print(contracts::kAttemptMarker);
        block_.print("\r\n");

        block_.print(formatText("Host resolving %s:%d ... ", server.address, server.port));
        const auto address = platform::resolveHost(server.address, wait);
        if (!report(address.has_value(), "Invalid transport for host " + server.address) || !isWorking())
            return false;

        const std::string connecting = formatText("Connecting to %s:%d ... ", server.address, server.port);
        block_.print(connecting);
        log_.write(connecting);
        // The first server gets the socket from prepareSocket(). closeSocket() drops it after each
        // attempt, so later servers get a new one here.
        if (!socket_)
            socket_ = Socket::open();
        // The range is checked before the cast, which would otherwise turn port 70000 into 4464.
        const bool connected = socket_ && std::in_range<std::uint16_t>(server.port) &&
                               socket_->connect({*address, static_cast<std::uint16_t>(server.port)}, wait);
        if (report(connected, "Can't connect to host")) {
            log_.write(formatText("Connected to %s:%d", server.address, server.port));
        } else if (socket_) {
            // Nobody listening and nobody answering call for different remedies.
            const int error = socket_->errorNumber();
            if (error != 0)
                block_.print(platform::dosFromUtf8(std::generic_category().message(error)) + "\r\n");
            log_.write(formatText("socket error %d", error));
        }
        return connected;
    }

    bool talk()
    {
        // Cleared for each dialogue, so that a stop raised during an earlier one does not end this
        // one. From here the wait heeds the flag as well as the state.
        stop_ = false;
        const platform::Wait wait{parcel::kLongestSilence, [this] { return stop_ || !isWorking(); }};
        Dialogue dialogue({*socket_, wait, coder_}, block_, user_.folders, log_);
        // The login data is handed over as a function, so the session key is signed when the
        // dialogue asks for it.
        return dialogue.run([&] { return signedSessionKey(block_, coder_, user_.folders.send, log_); });
    }

    /// A socket serves one server only, even when it failed to connect.
    void closeSocket(bool connected)
    {
        // Only a connected socket is shut down; the reset closes it in either case.
        if (connected && !socket_->shutdown())
            log_.write("Shutdown failed");
        socket_.reset();
    }

    const contracts::SeansBlock& block_;
    const UserSettings& user_;
    contracts::ACodeSes& coder_;
    std::atomic<bool>& stop_;
    SessionLog log_;
    std::optional<Socket> socket_;
};

}  // namespace

// Abandoned means that no server was tried, because the coder did not load or the dial-up step was
// cancelled. Failed covers a walk without a completed dialogue, and also a state that had already
// left Working.
RunResult run(const contracts::SeansBlock& block, const ChannelNames& names, std::atomic<bool>& stop)
{
    block.print(kBanner);
    // `loaded` owns the coder that the walk borrows, so it has to stay in scope until the walk is
    // over.
    const LoadedCoder loaded = ui::runOnUiThread([&] { return loadCoder(block.coderFile); });
    if (loaded.result != CoderResult::Loaded) {
        block.print(formatText("\033[1mОшибка инициализации шифрования [%d]\033[0m\r\n"_dos, loaded.result));
        return RunResult::Abandoned;
    }

    const DialUpStep dialUp(names.dialKeys);
    if (dialUp.isCancelled())
        return RunResult::Abandoned;

    const UserSettings user = ui::runOnUiThread([&] { return readUserSettings(names); });
    block.print(formatText("Started for user '%s'\r\n", user.name));
    block.print("ZBR kernel init ... ");
    block.print(kOk);
    // When the state is not Working no ServerWalk is made, and the log of the previous run stays
    // as it was.
    const bool completed = block.state() == ChannelState::Working && ServerWalk(block, user, *loaded.coder, stop).run();
    return completed ? RunResult::Completed : RunResult::Failed;
}

}  // namespace tcplink
