/*
 * Runs a session from the first lock to the final result, for the program's own screen and for
 * callers that find it by name. runSession takes the two locks, opens the journal and hands over
 * to connectAndExchange, which settles the connection and the coder and lets an Exchange do the
 * work. Each step that fails ends the session with its own result code. The exported functions
 * wrap this and turn the result into a number.
 */
#include "comm/linkdesk/session/driver.h"

#include "account/journal/journal.h"
#include "account/user.h"
#include "comm/linkdesk/queues/received_archives.h"
#include "comm/linkdesk/session/exchange.h"
#include "comm/linkdesk/windows/connection_dialog.h"
#include "contracts/shell_services.h"
#include "contracts/transport.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/export_guard.h"
#include "platform/os/format_text.h"
#include "view/messages.h"
#include "view/rights_check.h"

namespace linkdesk {
namespace {

using account::LockSlot;
using account::UserLock;

// Shows the message and hands the result back, so that a failing step can do both in one return
// statement.
SessionResult refuse(SessionResult result, const WinText& message)
{
    wxf::wxfWinErrorMessage(message);
    return result;
}

// Looks the coder up by its exact name and takes the first match. It fills in library only when it
// returns Done, and it has already shown a message for any other result.
SessionResult findCoder(const std::string& name, std::string& library)
{
    if (name.empty()) {
        return refuse(SessionResult::NoCoderName,
                      "В настройках программы отсутсвует запись о виде шифрования сенса связи."_win);
    }
    core::SimpleTask coders;
    if (!coders.readFile(account::getUserPath() + "scplug.ini") || !coders.has("MODULE"))
        return refuse(SessionResult::NoCoderList, "Ошибка чтения данных из scplug.ini"_win);

    for (const core::SimpleRecord& coder : coders.section("MODULE")) {
        if (coder.asString("NAME") == name) {
            library = coder.asString("FILE");
            return SessionResult::Done;
        }
    }
    return refuse(SessionResult::UnknownCoder, formatText("В настройках не найдена запись %s"_win, DOS2WIN(name)));
}

// A missing connection means different things: without a key the user closed the dialog, which is
// Cancelled, but with a key no channel was found, which counts as a failure. The channel is
// remembered before the coder is looked up, so the choice is kept even when that lookup fails.
SessionResult connectAndExchange(const SessionRequest& request, account::ProtTable& journal)
{
    const auto choices = ConnectionChoices::read();
    const SessionMode mode = request.document ? SessionMode::SingleDocument : SessionMode::Full;
    const auto connection =
        request.unattendedKey ? choices.unattended(*request.unattendedKey) : askConnection(choices, mode);
    if (!connection)
        return request.unattendedKey ? SessionResult::ExchangeFailed : SessionResult::Cancelled;
    rememberChannel(connection->channel);

    // Stays empty for a channel that does not sign the login; no coder is looked up then.
    std::string coder;
    if (connection->channel.signsLogin()) {
        if (const auto result = findCoder(connection->channel.coderName(), coder); result != SessionResult::Done)
            return result;
    }
    // The result is worked out while exchange still lives, and its destructor then writes the end
    // of the session to the journal, which therefore has to be open until this function returns.
    Exchange exchange(*connection, std::move(coder), journal);
    return request.document ? exchange.sendDocument(*request.document) : exchange.sendQueue();
}

// Cancelled is -1 inside the program but 0 for outside callers, the same as Done. Other values
// pass unchanged, so UnknownCoder stays 6.
constexpr int codeOf(SessionResult result)
{
    return static_cast<int>(result == SessionResult::Cancelled ? SessionResult::Done : result);
}

}  // namespace

// The order of the locals matters. They are destroyed in reverse, so the journal goes before the
// lock on its use, and the session lock is released last. An early return gives back just what was
// taken up to that point.
SessionResult runSession(const SessionRequest& request)
{
    const UserLock session(LockSlot::Session);
    if (!session)
        return refuse(SessionResult::SessionBusy, "Извините, но в сеансе работает другой пользователь"_win);
    const UserLock journalUse(LockSlot::JournalUse);
    if (!journalUse)
        return refuse(SessionResult::JournalBusy, "Файл протокола занят другим пользователем"_win);
    const auto journal = account::Journal::open();
    if (!journal)
        return refuse(SessionResult::NoJournal, "Ошибка открытия протокола"_win);
    return connectAndExchange(request, journal->table());
}

EXPORTED int _CALL_MAKE_SEANCE(std::string_view keyName, std::string_view password)
{
    return platform::guardExport(codeOf(SessionResult::ExchangeFailed), [&] {
        if (!wxf::checkRights(wxf::Right::Session, wxf::Refusal::Show))
            return codeOf(SessionResult::NoRight);
        // With a key in the request no connection dialog opens, and with no document the whole
        // outgoing queue is sent.
        return codeOf(runSession({.unattendedKey = contracts::KeyAnswer{std::string(keyName), std::string(password)}}));
    });
}
CHECK_EXPORT(contracts::kCallMakeSeance, _CALL_MAKE_SEANCE);

EXPORTED void _SETTLE_ARCHIVES()
{
    platform::guardExport([] {
        // A session of another workstation may be unpacking now; it finishes its own.
        const UserLock session(LockSlot::Session);
        // Gives up without a message, since nobody asked for a session here.
        if (!session)
            return;
        account::QueryTable auxiliary(account::QueueBase::Auxiliary);
        if (auxiliary.isOpened())
            finishReceivedArchives(auxiliary);
    });
}
CHECK_EXPORT(contracts::kSettleArchives, _SETTLE_ARCHIVES);

// Sends one file in place of the queue. The request carries no key, so the user is still asked for
// the connection, and closing that dialog returns 0.
EXPORTED int _MAKE_SEANCE(int type, std::string_view comment, std::string_view file)
{
    return platform::guardExport(codeOf(SessionResult::ExchangeFailed), [&] {
        return codeOf(runSession({.document = SingleDocument{type, std::string(comment), std::string(file)}}));
    });
}
CHECK_EXPORT(contracts::kMakeSeance, _MAKE_SEANCE);

}  // namespace linkdesk
