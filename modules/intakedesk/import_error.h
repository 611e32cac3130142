#pragma once

#include "platform/os/format_text.h"

namespace intakedesk {

/// Ends an import, or its control, with a message for the user.
struct ImportError {
    std::string text;
};

inline std::string unloadedModule(std::string_view name)
{
    return formatText("Ошибка загрузки модуля '%s'"_dos, name);
}

inline std::string undeletedFile(std::string_view name)
{
    return formatText("Ошибка удаления файла '%s'."_dos, name);
}

}  // namespace intakedesk
