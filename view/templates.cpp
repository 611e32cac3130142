/*
 * Passes a button's template call on to a service in the documents library. All four entries go
 * through callService, which picks the page and its template object and takes the controls' values
 * before the service runs. The two that fill in values then call getFunc to show them, and a
 * failure ends as 0, a thrown one too.
 */
#include "view/templates.h"

#include "kernel/data/binding/binding.h"
#include "platform/os/export_guard.h"
#include "view/messages.h"
#include "view/outer_services.h"
#include "view/page.h"

namespace wxf {
namespace {

template <class Signature, class... Records>
bool callService(core::Export<Signature> service, WXObject* object, Records&... records)
{
    Page* page = pageWithRecord();
    if (!page)
        return false;
    WXObject* templates = object && !object->params.empty() ? object : page->dialog().templates.get();
    if (!templates)
        return false;
    auto* function = core::getFunction(account::kDocumentsLibrary, service);
    if (!function) {
        wxfErrorMessage(core::getDLLError());
        return false;
    }
    // Typed values must reach the record before the service runs; with the checks off, a
    // half-filled form does not stop it.
    page->takeValues(Page::Checks::Off);
    return function(page->dialog(), *templates, records...);
}

}  // namespace

EXPORTED int getShablonFunc(WXObject* object)
{
    return platform::guardExport(0, [&] { return callService(kGetShablonSTD, object) && getFunc(); });
}

EXPORTED int setShablonFunc(WXObject* object)
{
    return platform::guardExport(0, [&] {
        // Null is refused here, while callService alone would put the page's own template object
        // in its place.
        const bool stored = object && callService(kSetShablonSTD, object);
        if (stored)
            wxfShowMessage("Данные записаны в справочник"_dos);
        return stored;
    });
}

EXPORTED int findShablon(WXObject* object, core::SimpleRecord* key)
{
    return platform::guardExport(
        0, [&] { return object && key && callService(kFindShablonSTD, object, *key) && getFunc(); });
}

EXPORTED int updateShablon(WXObject* object, core::SimpleRecord* record)
{
    return platform::guardExport(0,
                                 [&] { return object && record && callService(kUpdateShablonSTD, object, *record); });
}

}  // namespace wxf
