#pragma once

#include "formplayer/file/component.h"

namespace formdesk {

/// One page of a form file, checked against the schema.
struct FormPage {
    Component root;
    std::vector<FormPage> children;  ///< For the first items of its ChildForms; the file may lack the others.
};

/// How many child forms a page announces.
[[nodiscard]] std::size_t announcedChildren(const Component& root);

/// Throws FormError when the main form is damaged. A damaged child form is left out, with all that follow it.
[[nodiscard]] FormPage readFormFile(std::string_view bytes);

}  // namespace formdesk
