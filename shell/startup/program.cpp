#include "shell/startup/program.h"

#include "account/data_version.h"
#include "account/leftovers.h"
#include "account/queue_bases.h"
#include "account/user.h"
#include "contracts/certificate_module.h"
#include "contracts/document_lists.h"
#include "contracts/form_player.h"
#include "contracts/letter_updates.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/database/database.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/os/restart.h"
#include "platform/ui/application.h"
#include "platform/ui/help.h"
#include "platform/ui/ui_thread.h"
#include "shell/commands/command_runner.h"
#include "shell/dialogs/brand_picture.h"
#include "shell/dialogs/help_viewer.h"
#include "shell/dialogs/messages.h"
#include "shell/login/login.h"
#include "shell/login/user_choice.h"
#include "shell/process_state.h"
#include "shell/startup/instance_guard.h"
#include "shell/startup/unattended.h"
#include "shell/user_files.h"
#include "shell/window/main_window.h"
#include "view/host.h"
#include "view/messages.h"

#include <QApplication>
#include <QTimer>
#include <exception>
#include <tuple>

namespace shell {
namespace {

constexpr char kGuardName[] = "ZBR500";

bool isUnattended(const StartOptions& options)
{
    return options.job.mode == StartMode::Session;
}

/// A box as well as the standard error, when somebody may be there to read it.
ExitCode failAloud(const StartOptions& options, std::string_view reason)
{
    const ExitCode code = fail(ExitCode::Failed, reason);
    if (!isUnattended(options))
        wxf::wxfErrorMessage(reason);
    return code;
}

/// A session takes its profile from its own field, so that the user choice never waits for somebody under cron.
std::optional<std::string> chosenProfile(const StartOptions& options, const core::SimpleRecord& settings)
{
    if (options.profile)
        return options.profile;
    if (isUnattended(options))
        return options.job.file.empty() ? kDefaultProfile : options.job.file;
    return settings.asInt("SelectUser") ? chooseUser() : kDefaultProfile;
}

ExitCode checkInstallation()
{
    switch (account::checkDataVersion()) {
    case account::DataVersion::Current:
        return ExitCode::Ok;
    case account::DataVersion::Missing:
        return fail(ExitCode::NoInstallation, "Невозможно открыть установку: нет файла DATA\\version.dat"_dos);
    case account::DataVersion::Other:
        break;
    }
    return fail(ExitCode::WrongDataVersion, "Файл DATA\\version.dat содержит другую версию данных"_dos);
}

void updateAutomatically()
{
    const core::SimpleRecord& settings = userSettings().record(kInterfaceSection);
    if (!userSettings().has(kInterfaceSection) ||
        (!settings.asString("autoUpdate").empty() && settings.asInt("autoUpdate") == 0))
        return;
    runCommand({"Обновление системы"_dos, contracts::kSettingsLibrary, std::string(contracts::kSilentUpdate.name)});
}

ExitCode runMainWindow(QWidget& splash)
{
    TForm1 window;
    splash.hide();
    if (!window.isReady())
        return fail(ExitCode::Failed, "Невозможно прочитать список модулей"_dos);
    // What a crash left is swept behind the window once it is up, and the end of the run stops the sweep at its
    // next step, before the bases close.
    std::optional<account::LeftoverSweep> sweep;
    QTimer::singleShot(0, &window, [&sweep] {
        try {
            sweep.emplace();
        } catch (const std::exception&) {
            // Without a thread for it, what a crash left waits for the next start.
        }
    });
    window.run();
    return ExitCode::Ok;
}

Outcome logInAndWork(const StartOptions& options, const core::SimpleRecord& settings)
{
    TFirstWindow splash;
    splash.show();
    ui::repaintWindows();

    const std::optional<std::string> profile = chosenProfile(options, settings);
    if (!profile)
        return {fail(ExitCode::LoginFailed, "Пользователь не выбран"_dos)};
    if (const ExitCode installation = checkInstallation(); installation != ExitCode::Ok)
        return {installation};
    // An unattended session is watched by nobody, so a login window would wait for ever.
    const Asking asking = isUnattended(options) ? Asking::Never : Asking::Allowed;
    const std::optional<Credentials> person = logIn(*profile, options.person, asking);
    if (!person)
        return {fail(ExitCode::LoginFailed, "Вход в систему не выполнен"_dos)};
    // Before anything lists or copies a key carrier: a password change that a stop cut short is settled first.
    account::settleKeyCarriers(contracts::kCertificateKeySection, contracts::kKeyPath);
    // Nobody waits on a run without the main window, and it may end at once.
    if (options.job.mode != StartMode::Interactive)
        account::sweepLeftovers();
    if (auto* settleUpdates = core::getFunction(contracts::kLetterLibrary, contracts::kSettleUpdates))
        settleUpdates();
    if (auto* settleArchives = core::getFunction(contracts::kSessionLibrary, contracts::kSettleArchives))
        settleArchives();

    // Without AutoSeans the session window stays open until somebody closes it, and that person reads the boxes.
    if (isUnattended(options) && account::settingNumber(kInterfaceSection, "AutoSeans") == 0)
        installMessageBoxes();
    updateAutomatically();
    ui::repaintWindows();

    Outcome outcome;
    if (options.job.mode == StartMode::Interactive) {
        outcome.code = runMainWindow(splash);
    } else {
        splash.hide();
        outcome.code = runUnattended(options.job);
    }
    if (const std::optional<std::string> next = std::exchange(processState().relogin, std::nullopt))
        outcome.restart = {options.installation, next, settings.asInt("UseName") ? *person : Credentials()};
    return outcome;
}

/// The name and the password go over a pipe, with a zero byte between them: a command line is there for all to read.
void restart(const StartOptions& options)
{
    std::vector<std::string> arguments{platform::toUtf8(options.profile.value_or(kDefaultProfile))};
    if (!options.installation.empty())
        arguments.push_back('-' + platform::resolvePath(options.installation).string());
    platform::restartProgram(arguments, options.person.name + '\0' + options.person.password);
}

void takeHandedOverPerson(StartOptions& options)
{
    const std::string secret = platform::takeRestartSecret().value_or("");
    if (const std::size_t border = secret.find('\0'); border != secret.npos)
        options.person = {secret.substr(0, border), secret.substr(border + 1)};
}

/// Qt would abort with advice to reinstall it.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

Outcome runWithApplication(char* programName, const StartOptions& options)
{
    // Qt does not get to see the arguments: it would take "-path" for an option of its own.
    int count = 1;
    char* arguments[] = {programName, nullptr};
    const QApplication application(count, arguments);
    ui::setUpApplication();
    return runProgram(options);
}

}  // namespace

bool bindLibraries(Messages messages)
{
    if (messages == Messages::Console)
        installConsoleMessages();
    else
        installMessageBoxes();
    ui::setHelpViewer(viewHelp);
    wxf::setMainModule("frontdesk.dll");

    // The form player hands the engine its callbacks as it loads. Without it, only forms fail to open.
    std::ignore = core::getModule(contracts::kFormPlayerLibrary);

    auto* getEntry = core::getFunction(contracts::kDocumentsLibrary, contracts::kGetEntry);
    contracts::StdEntryTable* lists = getEntry ? getEntry() : nullptr;
    processState().controls = lists ? &lists->controls() : nullptr;
    return lists != nullptr;
}

void closeData()
{
    closeWaitWindow();
    account::closeUser();
    account::closeAllBase();
    core::closeDataBase();
}

Outcome runProgram(const StartOptions& options)
{
    QApplication::setQuitOnLastWindowClosed(false);
    account::setDefaultPath(options.installation);
    const core::SimpleRecord settings = installationSettings();

    std::optional<InstanceGuard> guard;
    if (!settings.asInt("MultiRun") &&
        guard.emplace(isUnattended(options) ? options.job.file : kGuardName).isTakenByAnother())
        return {fail(ExitCode::AlreadyRunning, "Программа уже запущена"_dos)};
    // Before anything can fail: a box in an unattended run would wait for ever.
    if (!bindLibraries(isUnattended(options) ? Messages::Console : Messages::Boxes))
        return {failAloud(options, core::getDLLError())};

    Outcome outcome;
    try {
        outcome = logInAndWork(options, settings);
    } catch (const std::exception& error) {
        outcome = {failAloud(options, platform::dosFromUtf8(error.what()))};
    }
    closeData();
    return outcome;
}

int programMain(int argc, char** argv)
{
    StartOptions options = takeCommandLine({argv + 1, argv + argc});
    takeHandedOverPerson(options);
    if (!hasDisplay())
        return static_cast<int>(fail(ExitCode::Failed, "Нет экрана для окон программы. Запустите ее в графическом "
                                                       "сеансе, а задание без окон - с QT_QPA_PLATFORM=offscreen"_dos));

    const Outcome outcome = runWithApplication(argv[0], options);
    if (!outcome.restart)
        return static_cast<int>(outcome.code);
    restart(*outcome.restart);
    return static_cast<int>(fail(ExitCode::Failed, "Невозможно запустить программу заново"_dos));
}

}  // namespace shell
