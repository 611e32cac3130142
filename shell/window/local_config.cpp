#include "shell/window/local_config.h"

#include "account/user.h"
#include "kernel/data/text/text.h"
#include "platform/os/format_text.h"
#include "platform/ui/application.h"
#include "platform/ui/paths.h"
#include "shell/process_state.h"

#include <tuple>

namespace shell {
namespace {

std::string stateFile()
{
    return ui::storedPath(ui::configFolder() + "/zbrstate.ini");
}

}  // namespace

void loadLocalConfig()
{
    std::ignore = processState().localConfig.readFile(stateFile());
}

void saveLocalConfig()
{
    // Window positions are not worth a message while the program is ending.
    std::ignore = processState().localConfig.writeFile(stateFile());
}

core::SimpleRecord& getLocalConfig(std::string_view window)
{
    // A section's name ends at a blank when it is read back.
    const std::string name = formatText("%s%d%s", account::getUserName(), account::getUserNum(), window);
    return processState().localConfig.setRec(
        core::parseSymbol(name, ' ', '_').substr(0, core::SimpleSection::kMaxNameLength));
}

}  // namespace shell
