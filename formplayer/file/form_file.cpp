/*
 * Reads the main form from the front of the bytes, checks it, then reads up to as many child forms
 * after it as it announces, each in the same way, depth first.
 */
#include "formplayer/file/form_file.h"

#include "formplayer/file/component_stream.h"
#include "formplayer/file/schema.h"

namespace formdesk {
namespace {

FormPage readPage(std::string_view& bytes, int depth)
{
    if (depth > kMaxNesting)
        throw FormError("child forms nest too deeply");
    FormPage page{readComponentStream(bytes)};
    checkForm(page.root);
    try {
        for (std::size_t left = announcedChildren(page.root); left > 0 && !bytes.empty(); --left)
            page.children.push_back(readPage(bytes, depth + 1));
    } catch (const FormError&) {
        // Empties the view shared by all levels, so the loops of the enclosing pages stop as well.
        bytes = {};
    }
    return page;
}

}  // namespace

std::size_t announcedChildren(const Component& root)
{
    const auto* forms = root["ChildForms"].as<Collection>();
    return forms ? forms->items.size() : 0;
}

FormPage readFormFile(std::string_view bytes)
{
    return readPage(bytes, 0);
}

}  // namespace formdesk
