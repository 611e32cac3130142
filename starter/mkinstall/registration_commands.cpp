/*
 * Adds the registration commands to two files of the user's folder, the menu xtm.ini and the
 * document types qtype.dat, by reading each, changing it in memory and writing it back. Both must
 * be installed already, and a second run would add the commands again.
 */
#include "starter/mkinstall/registration_commands.h"

#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/encoding.h"
#include "starter/mkinstall/sources.h"

#include <algorithm>

namespace starter {
namespace {

constexpr char kUserFolder[] = "DATA\\USERS\\DEFAULT\\";

struct WizardCommand {
    WizardMode mode;
    std::string_view command;
    std::string_view caption;  ///< the wizard's own, in its window
};

const WizardCommand kWizardCommands[] = {
    {kSwitchToNewKeys, "_START", "Мастер перехода на новые ключи криптографии"_dos},
    {kCertificateRequest, "_START_1", "Мастер создания запроса на сертификат"_dos},
    {kNewOrganisation, "_START_2", "Мастер подключения новой организации"_dos},
    {kScheduledKeyChange, "_START_3", "Мастер плановой смены ключей"_dos},
};

/// The wizard's registration letter, and the classic request maker's.
constexpr int kRegistrationTypes[] = {264, 102};
constexpr int kRegistrationGroup = 3;  ///< after the payment documents and the letters

void offerWizard(const std::string& menuFile, WizardModes modes)
{
    core::SimpleTask menu = readInstalledTask(menuFile);
    // A copy, not a reference, for the section itself is deleted before its items are put back.
    const core::SimpleSection items = menu.section("XTM");
    // del() takes no name and relies on the get() just before it.
    if (menu.get("XTM"))
        menu.del();
    core::SimpleSection& rebuilt = menu.add("XTM");
    for (const core::SimpleRecord& item : items) {
        rebuilt.add(item);
        // The section is rebuilt so that the commands come right after this item and not at the
        // end. Without such an item the menu keeps its old items and gains none.
        if (item.asString("Func") != "_SET_CODE")
            continue;
        // The order of the table is the order in the menu. With modes 1 only _START passes the
        // test, since 1 & 2, 1 & 4 and 1 & 8 are zero; with 15 all four do.
        for (const auto& [mode, command, caption] : kWizardCommands) {
            if ((modes & mode) != 0)
                rebuilt.add(
                    {{"Name", std::string(caption)}, {"File", "enrolwizard.dll"}, {"Func", std::string(command)}});
        }
    }
    writeInstalledTask(menuFile, menu);
}

void offerRequestTypes(const std::string& typesFile)
{
    core::SimpleTask types = readInstalledTask(typesFile);
    core::SimpleSection* records = types.get("QTYPE");
    require(records != nullptr, "find the document types in", typesFile);
    for (core::SimpleRecord& type : *records) {
        if (std::ranges::count(kRegistrationTypes, type.asInt("TYPE")) != 0)
            type.add("MENU", kRegistrationGroup);
    }
    // The record of type 0 carries the group's caption; the types marked above join it through the
    // same MENU number.
    records->add({{"TYPE", "0"}, {"MENU", std::to_string(kRegistrationGroup)}, {"NAME", "Регистрация"_dos}});
    writeInstalledTask(typesFile, types);
}

}  // namespace

void offerRegistration(const std::string& root, WizardModes modes)
{
    // Without a mode neither file is even read, so the menus stay as installSources left them.
    if (modes == kNoWizardMode)
        return;
    offerWizard(root + kUserFolder + "xtm.ini", modes);
    offerRequestTypes(root + kUserFolder + "qtype.dat");
}

}  // namespace starter
