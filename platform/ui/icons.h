#pragma once

#include <QIcon>
#include <string_view>

namespace ui {

/// The picture platform/ui/icons/NAME.svg, at any size; a null icon for an unknown name.
///
/// A new icon is one more file there: a 24 by 24 view box, slate outlines 1.5 wide with round ends, the pale fills of
/// its neighbours, and a round badge at the lower right for a variant ("document", "document-new").
[[nodiscard]] QIcon icon(std::string_view name);

}  // namespace ui
