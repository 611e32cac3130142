#pragma once

// What the forms of the view engine ask of this library; see view/outer_services.h.

#include "view/outer_services.h"

#include <QStringList>
#include <span>

namespace docdesk {

EXPORTED bool _wxfFileSelect(wxf::WXObject& button);
EXPORTED bool _makeWXFList(wxf::WXObject& list, std::string_view entry, core::QOL_Program& program,
                           std::vector<WinText>& lines);

/// Turns the parts of "Тексты|*.txt;*.doc|Все|*.*" into a file dialog's filters.
[[nodiscard]] QStringList nameFilters(std::span<const std::string> parts);

}  // namespace docdesk
