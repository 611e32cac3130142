/*
 * Gives the transport a set of plain functions through which it fetches outgoing documents,
 * reports them as sent, delivers received ones and drives the session window. The queue functions
 * reach the current session through one pointer, which a ServedQueues object sets and clears, and
 * they do their work on the interface thread. With no such object alive they answer with an empty
 * string, a refusal or false. The window functions go to SessionWindow and do not need the queues.
 */
#include "comm/linkdesk/session/callbacks.h"

#include "comm/linkdesk/windows/session_window.h"
#include "platform/os/export_guard.h"
#include "platform/ui/ui_thread.h"

namespace linkdesk {
namespace {

using contracts::QueueResult;

// Set and cleared by ServedQueues, and read inside the functions passed to runOnUiThread. Pointer
// and queues are thus used on one thread and need no lock.
ServedQueues* served = nullptr;

// Tables, the journal and the settings belong to the interface thread.

std::string nextOutgoing(LineForm form)
{
    // The pointer is tested inside the lambda, not before it: a test made on the transport's
    // thread could be out of date by the time the call reaches the interface thread.
    return ui::runOnUiThread([&] { return served ? served->outgoing.next(form) : std::string(); });
}

QueueResult appendReceived(std::string_view line, LineForm form)
{
    return ui::runOnUiThread([&] { return served ? served->received.append(line, form) : QueueResult::Refused; });
}

}  // namespace

// The last object made takes over the pointer, so one should live at a time. It keeps references
// only, and both queues must outlive it.
ServedQueues::ServedQueues(OutgoingQueue& outgoing, ReceivedQueue& received) : outgoing(outgoing), received(received)
{
    served = this;
}

ServedQueues::~ServedQueues()
{
    // From here on a late callback is refused and does not reach queues that are about to go.
    served = nullptr;
}

EXPORTED std::string _GET_QUERY()
{
    return platform::guardExport(std::string(), [&] { return nextOutgoing(LineForm::Plain); });
}
CHECK_EXPORT(contracts::kGetQuery, _GET_QUERY);

EXPORTED std::string _GET_AUTH_QUERY()
{
    return platform::guardExport(std::string(), [&] { return nextOutgoing(LineForm::Authenticated); });
}
CHECK_EXPORT(contracts::kGetAuthQuery, _GET_AUTH_QUERY);

EXPORTED QueueResult _MARK_QUERY(std::string_view bankId)
{
    return platform::guardExport(QueueResult::Refused, [&] {
        return ui::runOnUiThread([&] { return served ? served->outgoing.markSent(bankId) : QueueResult::Refused; });
    });
}
CHECK_EXPORT(contracts::kMarkQuery, _MARK_QUERY);

EXPORTED QueueResult _APPEND_QUERY(std::string_view line)
{
    return platform::guardExport(QueueResult::Refused, [&] { return appendReceived(line, LineForm::Plain); });
}
CHECK_EXPORT(contracts::kAppendQuery, _APPEND_QUERY);

EXPORTED QueueResult _APPEND_AUTH_QUERY(std::string_view line)
{
    return platform::guardExport(QueueResult::Refused, [&] { return appendReceived(line, LineForm::Authenticated); });
}
CHECK_EXPORT(contracts::kAppendAuthQuery, _APPEND_AUTH_QUERY);

// False means either that no session is being served or that the queue did not set the parent.
EXPORTED bool _SET_PARENT_ID(std::string_view source, std::string_view parentId)
{
    return platform::guardExport(false, [&] {
        return ui::runOnUiThread([&] { return served && served->outgoing.setParent(source, parentId); });
    });
}
CHECK_EXPORT(contracts::kSetParentId, _SET_PARENT_ID);

EXPORTED void _ANSI_PUT_STRING(std::string_view text)
{
    platform::guardExport([&] { SessionWindow::printText(text); });
}
CHECK_EXPORT(contracts::kAnsiPutString, _ANSI_PUT_STRING);

EXPORTED contracts::ChannelState _ANSI_STATE()
{
    return platform::guardExport(contracts::ChannelState::Ending, [&] { return SessionWindow::channelState(); });
}
CHECK_EXPORT(contracts::kAnsiState, _ANSI_STATE);

EXPORTED bool _ANSI_SKIP()
{
    return platform::guardExport(false, [&] { return SessionWindow::takeSkip(); });
}
CHECK_EXPORT(contracts::kAnsiSkip, _ANSI_SKIP);

EXPORTED void _ANSI_STOP()
{
    platform::guardExport([&] { SessionWindow::withOpen([](SessionWindow& window) { window.enterEndedState(); }); });
}
CHECK_EXPORT(contracts::kAnsiStop, _ANSI_STOP);

// Runs a whole session in a window for a caller that brings its own run and stop functions. It
// returns true once the window is done, however the run ended.
EXPORTED bool _ANSI_INIT(contracts::RunFunction* run, contracts::StopFunction* stop)
{
    return platform::guardExport(false, [&] {
        SessionWindow(run, stop).runSession();
        return true;
    });
}
CHECK_EXPORT(contracts::kAnsiInit, _ANSI_INIT);

// Only fetching and appending depend on the form: Plain gives _GET_QUERY and _APPEND_QUERY,
// anything else the authenticated pair. Login, keys and parameter are left for the caller to fill
// in.
contracts::SeansBlock callbacksFor(LineForm form)
{
    const bool isPlain = form == LineForm::Plain;
    return {.print = _ANSI_PUT_STRING,
            .state = _ANSI_STATE,
            .skip = _ANSI_SKIP,
            .nextOutgoing = isPlain ? _GET_QUERY : _GET_AUTH_QUERY,
            .markSent = _MARK_QUERY,
            .appendReceived = isPlain ? _APPEND_QUERY : _APPEND_AUTH_QUERY,
            .setParent = _SET_PARENT_ID};
}

}  // namespace linkdesk
