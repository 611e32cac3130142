#pragma once

#include "view/messages.h"

#include <exception>

namespace docdesk {

inline constexpr std::string_view kOutputFailure = "Ошибка показа/печати."_dos;

/// Runs one step of a print job. When it fails the user is told, and the job goes on with its next step.
template <class Step>
bool guarded(std::string_view failure, const Step& step)
{
    try {
        step();
        return true;
    } catch (const std::exception&) {
        wxf::wxfErrorMessage(failure);
        return false;
    }
}

}  // namespace docdesk
