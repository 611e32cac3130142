#include "formplayer/library_call.h"

#include "kernel/data/binding/binding.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace formdesk {

void* findLibraryFunction(std::string_view library, std::string_view name)
{
    const std::string otherSpelling = name.starts_with('_') ? std::string(name.substr(1)) : '_' + std::string(name);
    for (const std::string_view spelling : {name, std::string_view(otherSpelling)}) {
        if (void* function = core::getFunction(library, spelling))
            return function;
    }
    wxf::wxfErrorMessage(formatText("Не найдена функция [DLL<%s>,функция<%s>] "_dos, library, name));
    return nullptr;
}

}  // namespace formdesk
