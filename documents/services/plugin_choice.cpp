/*
 * Lets the user pick a record of the plugin list, confirm its settings in a dialog and then run
 * it. The list is opened afresh for each offer, saved after the confirmation, and only then is the
 * record handed to the run callback. The dialog's exit code, shared through the view session,
 * decides both whether to save and whether to run.
 */
#include "documents/services/plugin_choice.h"

#include "account/user.h"
#include "documents/services/user_menu.h"
#include "kernel/data/taskfile/task_ini.h"
#include "view/messages.h"
#include "view/session.h"
#include "view/views.h"

namespace docdesk {
namespace {

// The first record with the ID wins when several share it.
std::optional<int> indexOfId(const core::SimpleSection& records, std::string_view id)
{
    for (int index = 0; index < records.getCount(); ++index) {
        if (records.at(index)->asString("ID") == id)
            return index;
    }
    return std::nullopt;
}

bool confirmSettings(core::TaskINI& plugins, std::string_view section, int index)
{
    core::SimpleSection& records = *plugins.get(section);
    // The dialog is given the section and no index, so the wanted record has to be made current
    // first.
    records.goTo(index);
    const core::SimpleRecord& settings = *records.get();

    wxf::enableChange();
    const wxf::ShowResult shown = wxf::viewDialog(plugins, section, account::remakePath(settings.asString("ViewCfg")),
                                                  settings.asString("ViewProg"));
    wxf::disableChange();
    return shown != wxf::ShowResult::Failed && wxf::getExitWXF() >= wxf::kExitSaved;
}

}  // namespace

bool offerPlugin(contracts::RegistrationTable& shell, std::string_view section, std::string_view id,
                 const contracts::PluginRun& run)
{
    core::TaskINI plugins(account::getUserPath() + contracts::kPluginList);
    if (!plugins.open())
        return false;

    const core::SimpleSection& records = plugins.section(section);
    const auto index = id.empty() ? chooseRecord(shell, records, shell.popupPoint()) : indexOfId(records, id);
    if (!index || !confirmSettings(plugins, section, *index))
        return false;

    // An exit code equal to kExitSaved only stores the settings; a greater one also asks for the
    // run.
    const bool wanted = wxf::getExitWXF() > wxf::kExitSaved;
    plugins.setModified();
    // A failed write is reported but does not stop the run, which uses the settings in memory.
    if (!plugins.save())
        wxf::errMsg(wxf::ErrorText::WriteDisk);
    plugins.setModified(false);

    core::SimpleSection* saved = plugins.get(section);
    if (core::SimpleRecord* settings = saved ? saved->at(*index) : nullptr; settings && wanted)
        run(*settings);
    return true;
}

}  // namespace docdesk
