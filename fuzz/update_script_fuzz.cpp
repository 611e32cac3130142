#include "modules/tunedesk/update/upgrade_script.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// Nothing runs without a header, an error lies within the text, and no path has a hidden end or a macro left in it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const tunedesk::UpgradeScript script = tunedesk::parseUpgradeScript(input);
    if (!script.title && (!script.error || !script.commands.empty()))
        std::abort();
    if (script.error && script.error->line > std::ranges::count(input, '\n') + 1)
        std::abort();
    for (const tunedesk::UpdateCommand& command : script.commands) {
        for (const std::string& word : {command.object, command.operand}) {
            const std::string path = tunedesk::expandMacros(word, "DATA", "USER");
            if (path.find('%') != std::string::npos || path.find('\0') != std::string::npos)
                std::abort();
        }
    }
    return 0;
}
