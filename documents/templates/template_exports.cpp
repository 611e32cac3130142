/*
 * Connects a form's page with its stored templates: it fills the page from a template, stores the
 * page as a new one, and finds or updates one by key. Each call builds its TemplateLayout anew
 * from parameters and opens the store through it, so nothing is kept between calls. The layout
 * moves values between page and record, the store looks up and writes records, and checkStored
 * turns a store's status into a message and a bool.
 */
#include "documents/templates/template_exports.h"

#include "contracts/document_lists.h"
#include "documents/templates/template_list.h"
#include "documents/templates/template_store.h"
#include "kernel/data/text/line_param.h"
#include "platform/os/export_guard.h"
#include "view/messages.h"
#include "view/session.h"

namespace docdesk {
namespace {

using core::SimpleRecord;

// The parameters are those of the object's parent, not of the templates object itself; without a
// parent there is no layout and the exports give false.
std::optional<TemplateLayout> layoutOf(wxf::WXObject& templates)
{
    const wxf::WXObject* holder = wxf::findWXParent(&templates);
    return holder ? std::optional(TemplateLayout(holder->params)) : std::nullopt;
}

TemplateStore storeOf(const TemplateLayout& layout)
{
    return {layout.storePath, layout.section};
}

// Shows the message for a failed status itself, so the exports need only pass the result on.
bool checkStored(core::TableStatus status)
{
    if (status != core::TableStatus::Ok)
        wxf::baseMsg(status);
    return status == core::TableStatus::Ok;
}

/// The name and the columns are typed in the list's own dialogs, so a document's form cannot supply them.
SimpleRecord withListedValues(SimpleRecord values, const SimpleRecord& stored, const TemplateLayout& layout)
{
    // Only gaps are filled: a value already taken from the page wins over the stored one.
    const auto keep = [&](std::string_view name) {
        if (stored.has(name) && !values.has(name))
            values.add(name, stored.asString(name));
    };
    keep(kTemplateName);
    for (const TemplateLayout::Column& column : layout.columns)
        keep(column.name);
    return values;
}

}  // namespace

EXPORTED bool _getShablonSTD(wxf::WXDialog& page, wxf::WXObject& templates)
{
    return platform::guardExport(false, [&] {
        const auto layout = layoutOf(templates);
        const auto chosen = layout ? showTemplateList(*layout, TemplateUse::Choose) : std::nullopt;
        // The page is touched only after a choice; closing the list leaves it as it was.
        if (chosen)
            layout->fillForm(page, *chosen);
        return chosen.has_value();
    });
}
CHECK_EXPORT(wxf::kGetShablonSTD, _getShablonSTD);

EXPORTED bool _setShablonSTD(wxf::WXDialog& page, wxf::WXObject& templates)
{
    return platform::guardExport(false, [&] {
        const auto layout = layoutOf(templates);
        const auto name = layout ? askTemplateName() : std::nullopt;
        // Covers both a missing layout and a cancelled name dialog; nothing has been stored by
        // then.
        if (!name)
            return false;

        SimpleRecord values;
        layout->takeValues(page, values);
        values.add(kTemplateName, *name);
        return checkStored(storeOf(*layout).insertRec(values));
    });
}
CHECK_EXPORT(wxf::kSetShablonSTD, _setShablonSTD);

EXPORTED bool _findShablonSTD(wxf::WXDialog& page, wxf::WXObject& templates, SimpleRecord& key)
{
    return platform::guardExport(false, [&] {
        const auto layout = layoutOf(templates);
        const auto found = layout ? storeOf(*layout).findRec(key) : std::nullopt;
        if (!found)
            return false;
        // The caller gets the found values through its key record as well as on the page.
        key.set(*found);
        layout->fillForm(page, *found);
        return true;
    });
}
CHECK_EXPORT(wxf::kFindShablonSTD, _findShablonSTD);

EXPORTED bool _updateShablonSTD(wxf::WXDialog& page, wxf::WXObject& templates, SimpleRecord& record)
{
    return platform::guardExport(false, [&] {
        const auto layout = layoutOf(templates);
        if (!layout)
            return false;

        const TemplateStore store = storeOf(*layout);
        // The search has to come before takeValues, which adds the page's values to the same
        // record that serves as the key. Afterwards the record might no longer match the template
        // it was meant to find.
        const auto found = store.findRec(record);
        layout->takeValues(page, record);
        // A found template is replaced, with its name and columns carried over; otherwise the
        // record becomes a new template as it is.
        return checkStored(found ? store.updateRec(*found, withListedValues(record, *found, *layout))
                                 : store.insertRec(record));
    });
}
CHECK_EXPORT(wxf::kUpdateShablonSTD, _updateShablonSTD);

EXPORTED bool _editShablonSTD(std::string_view parameters)
{
    return platform::guardExport(false, [&] {
        std::vector<std::string> parts;
        // The number of parts read so far is the index of the next one. The first empty part ends
        // the list, so "a;b;;c" gives only "a" and "b".
        for (std::string part; !(part = core::getLineParam(parameters, static_cast<int>(parts.size()), ";")).empty();)
            parts.push_back(part);
        return showTemplateList(TemplateLayout(parts), TemplateUse::EditOnly).has_value();
    });
}
CHECK_EXPORT(contracts::kEditShablon, _editShablonSTD);

}  // namespace docdesk
