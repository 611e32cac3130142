#pragma once

#include "documents/templates/template_layout.h"

#include <optional>

namespace docdesk {

enum class TemplateUse { Choose, EditOnly };

/// The window in which templates are chosen, added, changed and deleted. Gives the chosen one.
std::optional<core::SimpleRecord> showTemplateList(const TemplateLayout& layout, TemplateUse use);

[[nodiscard]] std::optional<std::string> askTemplateName(std::string_view current = {});

}  // namespace docdesk
