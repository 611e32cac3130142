#include "shell/window/queue_checks.h"

#include "account/decoding_failures.h"
#include "account/query_table.h"
#include "account/queue_bases.h"
#include "account/queue_row.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/format_text.h"
#include "shell/user_files.h"
#include "view/messages.h"

#include <algorithm>

namespace shell {
namespace {

using account::QueueBase;

struct Reminder {
    std::string_view offSwitch;
    QueueBase base;
    std::string_view library;
    contracts::RowFilterExport filter;
    std::string_view finding;
};

constexpr Reminder kReminders[] = {
    {"RemindNoSendDoc", QueueBase::Outgoing, contracts::kSessionLibrary, contracts::kFilterModem,
     "Обнаружены подготовленные к отправке и неотправленные на сервер сообщения!"_dos},
    {"RemindNoWorkDoc", QueueBase::Incoming, contracts::kQueueLibrary, contracts::kFilterDecode,
     "Обнаружены полученные от сервера и не обработанные сообщения !"_dos},
    {"RemindNoReadDoc", QueueBase::Incoming, contracts::kQueueLibrary, contracts::kMyUnReadSend,
     "Обнаружены полученные от сервера и не прочитанные сообщения !"_dos},
};

/// Looks at every row through a table of its own, which it closes again: the shared one belongs to a list that may
/// still be on the screen, with its filter and its cursor.
bool hasRow(QueueBase base, bool (*matches)(core::DTable&))
{
    account::QueryTable table(base);
    bool found = table.isOpened() && table.getFirst();
    while (found && !matches(table))
        found = table.getNext();
    return found;
}

bool passReminder(const Reminder& reminder)
{
    if (userSettings().record(kInterfaceSection).asInt(reminder.offSwitch))
        return true;

    auto* filter = core::getFunction(reminder.library, reminder.filter);
    if (!filter) {
        wxf::wxfErrorMessage(
            formatText("Ошибка получения функции '%s' из %s"_dos, reminder.filter.name.substr(1), reminder.library));
        return true;
    }
    return !hasRow(reminder.base, filter) ||
           wxf::wxfAnswerMessage(
               formatText("%s\nВы уверены что хотите завершить текущий рабочий сеанс ?"_dos, reminder.finding));
}

/// Still encrypted, and not one that the user has tried to decode and been told why it cannot be.
bool awaitsDecoding(core::DTable& answer)
{
    const account::QueueRow row(answer);
    return row.dest().empty() && !account::hasFailedDecoding(row.source());
}

}  // namespace

bool mayLeaveEntry(std::string_view name)
{
    if (name != contracts::kAnswersEntry || !hasRow(QueueBase::Incoming, awaitsDecoding))
        return true;
    wxf::wxfErrorMessage("Расшифруйте принятые ответы"_dos);
    return false;
}

bool passReminders()
{
    return !userSettings().has(kInterfaceSection) || std::ranges::all_of(kReminders, passReminder);
}

}  // namespace shell
