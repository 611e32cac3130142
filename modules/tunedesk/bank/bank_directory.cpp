/*
 * Lets the user choose a row of a bank directory and returns the wanted fields as Qt strings. Both
 * choosers rely on chooseRow, which opens the table read-only and shows it in the main program's
 * viewer. They copy the fields while the table is still open, since it is closed when they return.
 */
#include "modules/tunedesk/bank/bank_directory.h"

#include "account/national_banks.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/database/database.h"
#include "kernel/data/tables/table.h"
#include "platform/ui/text.h"
#include "view/host.h"
#include "view/messages.h"

namespace tunedesk {
namespace {

using OpenTable = std::unique_ptr<core::DTable, decltype(&core::closeTable)>;

/// The directory standing on the chosen row, or null.
OpenTable chooseRow(std::string_view name, std::string_view file)
{
    const auto flags = core::OpenFlags::Dbase | core::OpenFlags::ReadOnly;
    OpenTable table(core::openTable(name, flags, file, account::bankDirectoriesFolder()), &core::closeTable);
    if (!table) {
        wxf::wxfErrorMessage("Ошибка открытия справочника БИК"_dos);
        return table;
    }
    auto* showTable = core::getFunction(wxf::getMainModule(), contracts::kShowTable);
    // A missing viewer and a cancelled choice end alike: the table is closed and null returned,
    // without a message.
    if (!showTable || !showTable("Выбор банка"_dos, *table, true))
        table.reset();
    return table;
}

}  // namespace

std::optional<NationalBank> chooseNationalBank()
{
    const OpenTable row = chooseRow("__MFO__", account::kNationalBanksFile);
    if (!row)
        return std::nullopt;
    const account::NationalBankRow bank =
        account::nationalBankOf([&row](std::string_view field) { return row->field(field).asString(); });
    return NationalBank{ui::toQString(bank.name), ui::toQString(bank.city), ui::toQString(bank.account),
                        ui::toQString(bank.code)};
}

std::optional<ForeignBank> chooseForeignBank()
{
    const OpenTable row = chooseRow("__VBIC__", "vbank.dat");
    if (!row)
        return std::nullopt;
    const auto text = [&](std::string_view field) {
        // The text of this directory is taken as Windows bytes, so it passes through WinText on
        // its way to Qt.
        return ui::toQString(WinText::fromBytes(row->field(field).asString()));
    };
    return ForeignBank{text("BANK"), text("BIC")};
}

}  // namespace tunedesk
