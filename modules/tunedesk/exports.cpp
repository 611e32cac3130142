// The menu commands. Each gets the caption of its menu item as the title of its window.

#include "contracts/shell_services.h"
#include "modules/tunedesk/addresses/address_book.h"
#include "modules/tunedesk/bank/bank_dialogs.h"
#include "modules/tunedesk/channels/channels_dialog.h"
#include "modules/tunedesk/general/general_dialog.h"
#include "modules/tunedesk/payers/payer_dialog.h"
#include "modules/tunedesk/update/update_command.h"
#include "platform/os/export_guard.h"

using contracts::MenuCommandExport;

// The commands share this shape: the body runs inside guardExport(), and the lambda may capture
// the title by reference because it is used during the call. The second parameter is part of the
// signature but is not read.
EXPORTED void _SET_INTER(std::string_view title, std::string_view /*parameter*/)
{
    platform::guardExport([&] { tunedesk::editGeneralSettings(title); });
}
// The string repeats the name of the function, so renaming one means renaming the other.
CHECK_EXPORT(MenuCommandExport{"_SET_INTER"}, _SET_INTER);

// Differs from _UPDATE2 in the report alone: this one passes Report::Outcome, the other
// Report::ErrorsOnly.
EXPORTED void _UPDATE(std::string_view title, std::string_view /*parameter*/)
{
    platform::guardExport([&] { tunedesk::update(title, tunedesk::Report::Outcome); });
}
CHECK_EXPORT(MenuCommandExport{"_UPDATE"}, _UPDATE);

EXPORTED void _UPDATE2(std::string_view title, std::string_view /*parameter*/)
{
    platform::guardExport([&] { tunedesk::update(title, tunedesk::Report::ErrorsOnly); });
}
// Checked against a constant from the contracts instead of a name spelled out here, so a change of
// name has to agree with that constant.
CHECK_EXPORT(contracts::kSilentUpdate, _UPDATE2);

EXPORTED void _SEANS(std::string_view title, std::string_view /*parameter*/)
{
    platform::guardExport([&] { tunedesk::editChannels(title); });
}
CHECK_EXPORT(MenuCommandExport{"_SEANS"}, _SEANS);

// Opens the same editor as _PLAT_V, but with the rouble pages instead of the currency ones.
EXPORTED void _PLAT(std::string_view title, std::string_view /*parameter*/)
{
    platform::guardExport([&] { tunedesk::editPayers(title, tunedesk::PayerPages::Rouble); });
}
CHECK_EXPORT(MenuCommandExport{"_PLAT"}, _PLAT);

EXPORTED void _PLAT_V(std::string_view title, std::string_view /*parameter*/)
{
    platform::guardExport([&] { tunedesk::editPayers(title, tunedesk::PayerPages::Currency); });
}
CHECK_EXPORT(MenuCommandExport{"_PLAT_V"}, _PLAT_V);

EXPORTED void _BANK(std::string_view title, std::string_view /*parameter*/)
{
    platform::guardExport([&] { tunedesk::editBank(title); });
}
CHECK_EXPORT(MenuCommandExport{"_BANK"}, _BANK);

EXPORTED void _ADDRESS(std::string_view title, std::string_view /*parameter*/)
{
    platform::guardExport([&] { tunedesk::editAddressBook(title); });
}
CHECK_EXPORT(MenuCommandExport{"_ADDRESS"}, _ADDRESS);

EXPORTED void _PIF(std::string_view title, std::string_view /*parameter*/)
{
    platform::guardExport([&] { tunedesk::editManagingOrganisation(title); });
}
CHECK_EXPORT(MenuCommandExport{"_PIF"}, _PIF);
