#include "enrol/wizard/launcher.h"

#include "contracts/queue_services.h"
#include "contracts/shell_services.h"
#include "enrol/wizard/data_module.h"
#include "kernel/data/binding/binding.h"
#include "view/host.h"
#include "view/messages.h"

namespace enrolwizard {

int runWizard(int mode, const StepPages& pages)
{
    auto* mainWindow = core::getFunction(wxf::getMainModule(), contracts::kGetMainApplication);
    if (!mainWindow) {
        wxf::wxfWinErrorMessage("Ошибка получения ссылки на главное приложение"_win);
        return 0;
    }
    int result = 0;
    {
        Tdm module;
        TfMain window(module, pages, mainWindow());
        if (!window.keyLibraryUnavailable()) {
            window.setUpForMode(static_cast<WizardMode>(mode));
            result = window.exec() == QDialog::Accepted ? 1 : 0;
        }
    }
    // The wizard may have queued a request.
    if (auto* refresh = core::getFunction(contracts::kQueueLibrary, contracts::kRefreshTable))
        refresh();
    else
        wxf::wxfWinErrorMessage("Ошибка получения функции перерисовки таблицы"_win);
    return result;
}

}  // namespace enrolwizard
