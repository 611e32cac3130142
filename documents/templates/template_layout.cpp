/*
 * Parses the parameters of a templates object into a layout and uses it to copy values between a
 * form's page and a template record. The first parameter is the caption, the second names the
 * section, store and edit form, and the rest describe columns or form fields. fillForm and
 * takeValues walk the same lines in opposite directions, so what one stores the other can put
 * back.
 */
#include "documents/templates/template_layout.h"

#include "account/user.h"
#include "kernel/data/text/line_param.h"
#include "kernel/data/values/characters.h"
#include "view/field_references.h"
#include "view/list_fields.h"
#include "view/session.h"

#include <algorithm>
#include <functional>

namespace docdesk {
namespace {

// The field and column lines start after the caption and the store's line.
constexpr std::size_t kFirstLine = 2;
constexpr int kWidestColumn = 255;

std::string part(std::string_view line, int index)
{
    return core::getLineParam(line, index, ",");
}

/// Visits the keys of a list's rows, "A", "B", then "A1", "B1"..., up to a row in which the visitor finds nothing.
void forEachListKey(const wxf::WXObject& list, const std::function<bool(const std::string& key)>& visit)
{
    // The starting 1 only lets the loop begin. Each row then counts its own hits, and a row with
    // none ends the walk, as does a list without columns.
    for (int row = 0, found = 1; found > 0; ++row) {
        found = 0;
        for (const std::string& column : list.params)
            found += visit(part(column, 0) + (row == 0 ? "" : std::to_string(row)));
    }
}

void replaceListRows(const wxf::WXObject& list, const core::SimpleRecord& values, core::SimpleRecord& document)
{
    // Old rows go first, or a shorter template would leave some behind. If the document has A, B,
    // A1 and B1 and the template only A and B, this pass removes all four and the next adds A and
    // B. A row with just some cells empty does not stop the copying.
    forEachListKey(list, [&](const std::string& key) { return document.del(key); });
    forEachListKey(list, [&](const std::string& key) {
        const std::string value = values.asString(key);
        if (!value.empty())
            document.add(key, value);
        return !value.empty();
    });
}

}  // namespace

TemplateLayout::TemplateLayout(std::span<const std::string> parameters)
{
    if (!parameters.empty())
        caption = parameters[0];
    if (parameters.size() < kFirstLine)
        return;

    const bool shared = account::settingNumber("Interface", "Shared") != 0;
    section = part(parameters[1], 0);
    storePath = (shared ? account::remakePath("DATA\\") : account::getUserPath()) + part(parameters[1], 1);
    editForm = part(parameters[1], 2);
    // Without a form of its own, section "PAY" is edited with "PAY.sdm".
    if (editForm.empty())
        editForm = section + ".sdm";

    for (const std::string& line : parameters.subspan(kFirstLine)) {
        if (line.starts_with('*')) {
            // "*NAME,40,Title" gives the column NAME of size 40. Sizes are held within 1 to 255,
            // so 0 becomes 1 and 300 becomes 255.
            const int size = std::clamp(core::leadingNumber(part(line, 1)), 1, kWidestColumn);
            columns.push_back({part(line.substr(1), 0), size, part(line, 2)});
        } else if (!line.empty()) {
            lines.push_back(line);
        }
    }
}

void TemplateLayout::fillForm(wxf::WXDialog& page, const core::SimpleRecord& values) const
{
    for (const std::string& line : lines) {
        // A plain line is both the field's reference on the page and its key in the template. A
        // line with "$" names a list, whose rows are replaced as a whole.
        if (!line.starts_with('$'))
            wxf::setField(page.task, page.record, line, values.asString(line));
        else if (const wxf::WXObject* list = wxf::findWXObject(line.substr(1)); list && page.record)
            replaceListRows(*list, values, *page.record);
    }
}

void TemplateLayout::takeValues(wxf::WXDialog& page, core::SimpleRecord& values) const
{
    for (const std::string& line : lines) {
        // A field that gives no value is stored as an empty string, so the template still holds
        // its key.
        if (line.starts_with('$'))
            wxf::saveListFields(wxf::findWXObject(line.substr(1)), &values);
        else
            values.add(line, wxf::getField(page.task, page.section, line).value_or(""));
    }
}

}  // namespace docdesk
