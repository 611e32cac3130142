#include "view/currencies.h"

#include "kernel/script/owned_objects.h"
#include "modules/wxflib5/functions.h"

#include <utility>

namespace wxflib5 {
namespace {

using core::Money;
using wxf::ValInfo;

core::OwnedObjects<ValInfo> currencyRecords;

}  // namespace

void addCurrencies(core::ScriptLibrary& library)
{
    library.add("new@valInfo", [](ValInfo*& info) {
        info = currencyRecords.make();
        return true;
    });
    library.add("getInfo@valInfo", [](ValInfo& info, std::string_view code) { return wxf::getValCode(code, info); });
    library.add("makeValName@valInfo", [](const ValInfo& info, Money sum) { return wxf::makeValName(info, sum); });
    library.add("makeValDetail@valInfo", [](const ValInfo& info, Money sum) { return wxf::makeValDetail(info, sum); });
    library.add("makeValCurrency@valInfo",
                [](const ValInfo& info, Money sum) { return wxf::makeValCurrency(info, sum); });
    library.add("getName@valInfo", [](const ValInfo& info) { return info.NAME; });
    library.add("getHead@valInfo", [](const ValInfo& info) { return info.HEAD; });
    library.add("getTail@valInfo", [](const ValInfo& info) { return info.TAIL; });
    library.add("getCode@valInfo", [](const ValInfo& info) { return info.CodeNum; });
    library.add("getMode@valInfo", [](const ValInfo& info) { return info.WHAT; });
    library.add("getFract@valInfo", [](const ValInfo& info) { return info.FRACT; });
    library.add("delete@valInfo", [](ValInfo*& info) { currencyRecords.free(std::exchange(info, nullptr)); });
    library.add("getISO", wxf::getValName);
}

}  // namespace wxflib5
