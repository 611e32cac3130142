/*
 * Runs a module's settings dialog inside the common module entry and releases the settings lock
 * afterwards. The caller supplies the dialog as a callback, which must return only when the dialog
 * is done, because the lock is given up right after it.
 */
#include "crypto/providers/shared/settings_entry.h"

#include "contracts/shell_services.h"
#include "crypto/providers/shared/module_entry.h"
#include "crypto/providers/shared/task_settings.h"
#include "kernel/data/binding/binding.h"
#include "view/host.h"

namespace providers {

void showSettings(std::string_view caption, const std::function<void(const WinText& caption)>& edit)
{
    enterModuleVoid([&] {
        edit(toWinText(caption));
        unlockTaskMode();
    });
}

void showSettings(std::string_view caption, const std::function<void(const WinText& caption, QWidget* owner)>& edit)
{
    enterModuleVoid([&] {
        auto* mainWindow = core::getFunction(wxf::getMainModule(), contracts::kGetMainApplication);
        if (!mainWindow) {
            wxf::wxfWinErrorMessage("Ошибка получения ссылки на главное приложение"_win);
            // Leaves without unlocking, since the dialog that would have taken the lock was not
            // opened.
            return;
        }
        edit(toWinText(caption), mainWindow());
        unlockTaskMode();
    });
}

}  // namespace providers
