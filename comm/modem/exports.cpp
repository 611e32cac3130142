/*
 * Connects the modem session to the shell through exported functions. _START_MODEM must come
 * first: it hands the run and stop entries to the caller and keeps the block and credentials in
 * the one static `modem`, which _runMODEM then works from. The session passes its driver back
 * through a callback that stores it there, and _cancelMODEM reaches the current call through that
 * pointer. _SET_MODEM and _SET_NULL hand out constant descriptions of two channels that share one
 * dialog.
 */
#include "account/user.h"
#include "comm/modem/session.h"
#include "comm/modem/settings_dialog.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/export_guard.h"
#include "platform/ui/ui_thread.h"
#include "view/host.h"

#include <mutex>

namespace {

using contracts::RunResult;

/// The module keeps one session: one run at a time.
struct {
    contracts::SeansBlock block;
    std::string login;
    std::string password;
    // Guards `driver` alone; the block and the credentials are written without it, so _START_MODEM
    // must not overlap a run.
    std::mutex driverGuard;
    dialink::LineDriver* driver = nullptr;
} modem;

/// Both texts were kept in 64 bytes.
constexpr std::size_t kLongestCredential = 63;

constexpr contracts::SeansSetInfo kModemInfo{.channelId = "sModem",
                                             .settingsFile = "phone.ini",
                                             .section = "PHONE",
                                             .formFile = "_modem.sdm",
                                             .dialog = dialink::showModemDialog};

constexpr contracts::SeansSetInfo kNullModemInfo{.channelId = "sZM",
                                                 .settingsFile = "zmodem.ini",
                                                 .section = "ZeroModem",
                                                 .formFile = "_zm.sdm",
                                                 .dialog = dialink::showModemDialog};

// Shows the error itself before it returns nothing, so the caller only has to fail the run. A
// missing user and unusable line settings give the same message.
std::optional<dialink::RunSettings> readRunSettings()
{
    const core::TaskINI* user = account::getZBR_INIT();
    auto line =
        user ? dialink::readLineSettings(*user, account::getSendPath(), account::getRecievePath()) : std::nullopt;
    if (!line) {
        dialink::showError("Ошибка в установках модема"_dos);
        return std::nullopt;
    }
    // `user` is not null here: without it `line` would be empty.
    auto phones = dialink::readPhoneList(*user, line->phonePrefix);
    if (!phones) {
        dialink::showError("Ошибка в установках для скрипт-файла"_dos);
        return std::nullopt;
    }
    if (!line->portDevice.empty())
        line->portDevice = account::remakePath(line->portDevice);
    for (dialink::PhoneEntry& phone : *phones)
        if (!phone.script.empty())
            phone.script = account::remakePath(phone.script);
    // In the unattended start modes there is no main window.
    auto* mainWindow = core::getFunction(wxf::getMainModule(), contracts::kGetMainApplication);
    // The last flag is true only when the function is found and returns null; if it is not found,
    // the flag is false.
    return dialink::RunSettings{std::move(*line), std::move(*phones), mainWindow && !mainWindow()};
}

}  // namespace

EXPORTED RunResult _runMODEM()
{
    return platform::guardExport(RunResult::Failed, [] {
        // The settings are read and their errors shown on the interface thread; the session itself
        // runs on the caller's.
        const auto settings = ui::runOnUiThread(readRunSettings);
        if (!settings)
            return RunResult::Failed;
        dialink::Channel channel(modem.block);
        const bool ended =
            dialink::modemSession(channel, *settings, modem.login, modem.password, [](dialink::LineDriver* driver) {
                // _cancelMODEM holds the same lock, so the worker cannot replace or withdraw the
                // driver while cancel() is running on it.
                const std::lock_guard lock(modem.driverGuard);
                modem.driver = driver;
            });
        return ended ? RunResult::Completed : RunResult::Failed;
    });
}

/// From the interface thread, for the exit and for the next channel alike, once the window's state says which. Only the
/// current call is cancelled: the run reads the state to know whether to dial the next number. The worker owns the
/// driver, so this only raises its flag.
EXPORTED void _cancelMODEM()
{
    platform::guardExport([&] {
        const std::lock_guard lock(modem.driverGuard);
        if (modem.driver)
            modem.driver->cancel();
    });
}

EXPORTED bool _START_MODEM(contracts::SeansBlock& block)
{
    return platform::guardExport(false, [&] {
        block.run = _runMODEM;
        block.stop = _cancelMODEM;
        // Copied after run and stop are set, so the kept block carries them too.
        modem.block = block;
        // A login of 70 characters is kept as its first 63; a shorter one stays whole.
        modem.login = block.login.substr(0, kLongestCredential);
        modem.password = block.password.substr(0, kLongestCredential);
        return true;
    });
}
CHECK_EXPORT(contracts::TransportStartExport{"_START_MODEM"}, _START_MODEM);

EXPORTED const contracts::SeansSetInfo* _SET_MODEM()
{
    return &kModemInfo;
}
CHECK_EXPORT(contracts::TransportSettingsExport{"_SET_MODEM"}, _SET_MODEM);

EXPORTED const contracts::SeansSetInfo* _SET_NULL()
{
    return &kNullModemInfo;
}
CHECK_EXPORT(contracts::TransportSettingsExport{"_SET_NULL"}, _SET_NULL);
