/*
 * Gives the dialogs the open settings of the current user, the lock for editing them and the
 * messages for failed reads and writes. A dialog holds a SettingsLock while it is open, reads
 * through settings() and changes through saveSettings().
 */
#include "modules/tunedesk/common/settings.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/format_text.h"
#include "view/messages.h"
#include "view/rights_check.h"

namespace tunedesk {

SettingsLock::SettingsLock()
{
    // Without the lock the dialog can still be opened to look; maySave() then returns false.
    if (!lock_)
        wxf::wxfErrorMessage("Установки редактирует другой пользователь. Вы не сможете сохранить изменения"_dos);
}

bool SettingsLock::maySave() const
{
    return lock_ && hasSettingsRight();
}

bool hasSettingsRight()
{
    return wxf::checkRights(wxf::Right::Settings, wxf::Refusal::Silent);
}

const core::SimpleTask& settings()
{
    // Lets callers hold a reference even when no settings are open.
    static const core::SimpleTask none;
    const core::SimpleTask* open = account::getZBR_INIT();
    return open ? *open : none;
}

bool saveSettings(const std::function<void(core::SimpleTask&)>& change)
{
    core::SimpleTask* open = account::getZBR_INIT();
    if (!open) {
        wxf::errMsg(wxf::ErrorText::ReadSettings);
        return false;
    }
    // The change is made in the open settings themselves, so a full copy is needed to undo it if
    // writing fails.
    core::SimpleTask before = *open;
    change(*open);
    if (account::saveSettings())
        return true;
    *open = std::move(before);
    return showWriteError(account::getZBR_INIT()->fileName());
}

bool showReadError(std::string_view path)
{
    wxf::wxfErrorMessage(formatText("Ошибка чтения %s"_dos, path));
    return false;
}

bool showWriteError(std::string_view path)
{
    wxf::wxfErrorMessage(formatText("Ошибка записи %s"_dos, path));
    return false;
}

}  // namespace tunedesk
