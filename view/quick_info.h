#pragma once

#include "view/document_hooks.h"

#include <span>
#include <string>

namespace core {
class SimpleSection;
}

namespace wxf {

/// Renders a template (docs/formats/quick-info.md) for the section's current record; returns the number of its lines.
int showQuickInfo(std::span<const std::string> lines, core::SimpleSection& section, const AddLine& addLine,
                  core::SimpleTask* task);

}  // namespace wxf
