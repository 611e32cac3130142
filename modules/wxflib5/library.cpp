#include "contracts/document_lists.h"
#include "modules/wxflib5/functions.h"
#include "platform/os/export_guard.h"
#include "view/currencies.h"
#include "view/form.h"

EXPORTED int _QOL_REGISTRATION(core::VarTable& table)
{
    return platform::guardExport(0, [&] {
        core::ScriptLibrary library(table);
        library.addType<wxf::WXObject>("WXObject");
        library.addType<wxf::ValInfo>("valInfo");
        library.addType<contracts::DocumentList>("viewHandle");

        wxflib5::addControls(library);
        wxflib5::addViewData(library);
        wxflib5::addMessageBoxes(library);
        wxflib5::addSession(library);
        wxflib5::addTemplates(library);
        wxflib5::addListFields(library);
        wxflib5::addCurrencies(library);
        wxflib5::addBridges(library);
        wxflib5::addDocumentLists(library);
        return 1;
    });
}
CHECK_EXPORT(core::kQolRegistration, _QOL_REGISTRATION);

EXPORTED std::string_view _QOL_LIBINFO()
{
    return "\tМодуль: WXFLIB5\n"
           "\tСостав: Функции библиотеки WXF8\n"
           "\tВерсия: 1.01\n"
           "\tДля сценариев форм, печати и меню\n"_dos;
}
CHECK_EXPORT(core::kQolLibInfo, _QOL_LIBINFO);
