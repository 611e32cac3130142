/*
 * Carries out one exchange with the bank: it prepares the tables, starts the channel's transport
 * with a filled callback block, runs it in the session window and then deals with what arrived.
 * sendQueue and sendDocument differ in what they send and in how they treat the answers, and both
 * go through runTransport. The transport reaches the queues only through the callbacks, so these
 * must be served before it starts. The journal gets a start note and an end note for a session
 * that really began.
 */
#include "comm/linkdesk/session/exchange.h"

#include "account/auxiliary_bases.h"
#include "account/guid.h"
#include "account/user.h"
#include "comm/linkdesk/queues/read_receipts.h"
#include "comm/linkdesk/queues/received_archives.h"
#include "comm/linkdesk/session/callbacks.h"
#include "comm/linkdesk/windows/session_window.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

namespace linkdesk {
namespace {

using account::JournalKind;
using contracts::CodingResult;

const WinText kNoIncomingQueue = "Ошибка открытия очереди принятых документов"_win;

void showNoCodingLibrary()
{
    wxf::wxfWinErrorMessage("Ошибка загрузки DLL кодирования"_win);
}

// Returns the condition it was given, so that checks can be chained with &&: the first one that
// fails shows its complaint and the rest are not tried.
bool require(bool condition, const WinText& complaint)
{
    if (!condition)
        wxf::wxfWinErrorMessage(complaint);
    return condition;
}

/// A window that closes by itself when the run ends has shown nobody why it failed, and the journal does not say.
void reportFailedRun()
{
    if (account::settingNumber("Interface", "AutoSeans") == 0)
        return;
    // What the terminal shows then is what the stop cut short, not why the session failed.
    if (SessionWindow::stoppedByUser())
        return wxf::wxfErrorMessage("Сеанс связи прерван пользователем"_dos);
    std::string text = "Сеанс связи не выполнен"_dos;
    const std::vector<std::string> lines = SessionWindow::latestAttempt();
    // The colon is added only when lines follow it. Two lines "a" and "b" give the sentence, a
    // colon, and then each of them on a line of its own.
    if (!lines.empty())
        text += ':';
    for (const std::string& line : lines)
        text += '\n' + line;
    wxf::wxfErrorMessage(text);
}

/// A ready table of one row; null on failure.
std::unique_ptr<core::DTable> queueOf(const SingleDocument& document, const std::string& codedFile)
{
    const auto guid = account::getGUID();
    // No table is created when there is no identifier to give the row.
    auto table = guid ? account::createMBase() : nullptr;
    if (!table)
        return nullptr;

    const auto file = platform::fileInfo(account::getSendPath() + codedFile);
    const account::QueueRow row(*table);
    // The row writes into the table's current record, so it is cleared first and filled completely
    // before insertRecord stores it.
    row.clear();
    row.setStatus(account::QueueStatus::Ready);
    row.setType(document.type);
    row.setComment(document.comment);
    row.setDest(codedFile);
    // A file that cannot be found gives length 0 here, not a failure.
    row.setDestLength(file ? file->size : 0);
    row.setGuid(*guid);
    return table->insertRecord() ? std::move(table) : nullptr;
}

}  // namespace

Exchange::Exchange(Connection connection, std::string coderFile, account::ProtTable& journal)
    : connection_(std::move(connection)), coderFile_(std::move(coderFile)), journal_(journal)
{}

// Writes the end note only if the start was noted, so the two come in pairs. As it runs on
// destruction, the note comes after unpacking or decoding has finished, also when the run failed.
Exchange::~Exchange()
{
    if (started_)
        note(JournalKind::SessionEnded);
}

SessionResult Exchange::sendQueue()
{
    account::QueryTable ready(account::QueueBase::Outgoing);
    const SessionResult result = runTransport(ready);
    // Does not depend on the result: archives that arrived before a session broke off are unpacked
    // too. An empty return from the callback tells that the archive could not be decoded.
    if (auxiliary_.isOpened())
        // The companion decides alone whether the archive is unpacked, so nothing is asked of it.
        unpackReceivedArchives(auxiliary_, [this](std::string_view name) -> std::optional<std::string> {
            auto* decodeFile = core::getFunction(contracts::kQueueLibrary, contracts::kMakeSingleDecodeQuietly);
            std::string plainFile;
            if (!decodeFile ||
                decodeFile(connection_.key.ident, connection_.key.password, name, plainFile) != CodingResult::Done)
                return std::nullopt;
            return plainFile;
        });
    return result;
}

// The document is coded before anything is connected, so a coding failure costs no session. The
// coded file then becomes a queue of one row for the transport.
SessionResult Exchange::sendDocument(const SingleDocument& document)
{
    auto* code = core::getFunction(contracts::kQueueLibrary, contracts::kMakeSingleCode);
    if (!code) {
        showNoCodingLibrary();
        return SessionResult::NoCodingLibrary;
    }
    std::string codedFile;
    if (code(connection_.key.ident, connection_.key.password, document.file, codedFile) != CodingResult::Done)
        return SessionResult::CodingFailed;

    const auto ready = queueOf(document, codedFile);
    const SessionResult result = ready ? runTransport(*ready) : SessionResult::ExchangeFailed;
    // The first answer is decoded even if the run failed after receiving it.
    const SessionResult decoding = firstAnswer_.empty() ? SessionResult::Done : decode(firstAnswer_).result;
    if (decoding == SessionResult::NoCodingLibrary)
        showNoCodingLibrary();
    // A failed decoding outweighs the result of the run: a completed run then returns
    // DecodingFailed, and so does a failed one. A missing library only brings up its message, and
    // the run's own result stands.
    return decoding == SessionResult::DecodingFailed ? decoding : result;
}

// Returns Done only for a run that the transport completed. Any obstacle before or during the run
// gives ExchangeFailed.
SessionResult Exchange::runTransport(core::DTable& ready)
{
    if (!prepareBases(ready))
        return SessionResult::ExchangeFailed;

    const Channel& channel = connection_.channel;
    // Both the library and the function name come from the channel's record, so a wrong setting
    // shows up here as a null pointer and the loader's error text.
    auto* start = core::getFunction(channel.library(), contracts::TransportStartExport{channel.startFunction()});
    if (!start) {
        wxf::wxfErrorMessage(core::getDLLError());
        return SessionResult::ExchangeFailed;
    }

    contracts::SeansBlock block = callbacksFor(channel.isAuthenticated() ? LineForm::Authenticated : LineForm::Plain);
    block.login = connection_.login.bytes();
    block.password = connection_.password;
    block.parameter = channel.parameter();
    block.keyName = connection_.key.ident;
    block.keyPassword = connection_.key.password;
    block.coderFile = coderFile_;
    // Receipts are put into the outgoing base before the queue over the ready documents is made.
    if (channel.isAuthenticated())
        queueReadReceipts([this](core::DTable& outgoing) { codeReceipts(outgoing); });

    OutgoingQueue outgoing(ready, journal_);
    ReceivedQueue received(incoming_, auxiliary_, journal_);
    // Declared after both queues, so it is destroyed before them and no callback can reach a queue
    // that is gone.
    const ServedQueues served(outgoing, received);
    // The order counts: open() goes by the receive folder and has to finish before the transport
    // starts and may write there. A transport that starts but leaves block.run empty has nothing
    // to run and counts as not started.
    started_ = require(received.open(), kNoIncomingQueue) && start(block) && block.run;
    if (!started_)
        return SessionResult::ExchangeFailed;

    note(JournalKind::SessionStarted);
    const contracts::RunResult result = SessionWindow(block.run, block.stop).runSession();
    // Copied before the result is looked at, because sendDocument needs it after a failed run as
    // well and the queue ends with this function.
    firstAnswer_ = received.firstAnswer();
    if (result != contracts::RunResult::Completed) {
        reportFailedRun();
        return SessionResult::ExchangeFailed;
    }
    // Reached only after a completed run. After a broken one the acknowledged answers stay in the
    // ledger.
    received.complete();
    return SessionResult::Done;
}

// Tests the tables before locking, so the write lock is tried only on an open incoming queue. One
// complaint at most is shown.
bool Exchange::prepareBases(const core::DTable& ready)
{
    return require(auxiliary_.isOpened(), "Ошибка открытия очереди вспомогательных документов"_win) &&
           require(ready.isOpened(), "Ошибка открытия очереди готовых документов"_win) &&
           require(incoming_.isOpened(), kNoIncomingQueue) &&
           require(incoming_.lockWrite(), "Ошибка блокировки очереди принятых документов"_win);
}

void Exchange::codeReceipts(core::DTable& outgoing) const
{
    // Without the queue library the receipts are left as they are, and the session goes on without
    // a message.
    if (auto* code = core::getFunction(contracts::kQueueLibrary, contracts::kCodeSingle))
        code(outgoing, connection_.key.ident, connection_.key.password, false);
}

// Shows nothing itself about a missing function: it returns NoCodingLibrary and leaves the message
// to the caller. On success plainFile holds the name that the decoder filled in.
Exchange::Decoding Exchange::decode(std::string_view name) const
{
    auto* decodeFile = core::getFunction(contracts::kQueueLibrary, contracts::kMakeSingleDecode);
    if (!decodeFile)
        return {SessionResult::NoCodingLibrary};
    Decoding decoding;
    if (decodeFile(connection_.key.ident, connection_.key.password, name, decoding.plainFile) != CodingResult::Done)
        decoding.result = SessionResult::DecodingFailed;
    return decoding;
}

void Exchange::note(JournalKind kind)
{
    journal_.writeProtocol({.kind = kind, .bankId = connection_.channel.name()});
}

}  // namespace linkdesk
