#include "modules/queuedesk/processing/processing.h"

#include "account/document_types.h"
#include "account/move_notes.h"
#include "account/query_table.h"
#include "account/user_lock.h"
#include "contracts/document_lists.h"
#include "kernel/data/taskfile/simple_task.h"
#include "modules/queuedesk/processing/document_handler.h"
#include "modules/queuedesk/table_errors.h"
#include "modules/queuedesk/texts.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "view/rights_check.h"

#include <optional>
#include <set>

namespace queuedesk {
namespace {

using account::QueueBase;
using account::QueueRow;
using contracts::ProcessResult;

/// A table of our own, as an archive screen may have pointed the shared one at another folder. Closing it releases
/// its write lock.
std::shared_ptr<account::QueryTable> openWorkingArchive()
{
    return account::openArch(QueueBase::IncomingArchive, account::getUserPath());
}

// An answer is processed once, whatever stops it, since its handler's outcome is recorded only after the handler:
// 1. the handler runs, its own effects settled by its own journals;   a stop leaves the answer as it was, and the
//    next processing runs the handler again, which does nothing twice
// 2. a kept answer is done; otherwise a note of the outcome, synced;   from here on the handler is not run again:
//    the next processing finishes the outcome
// 3. to the archive: the move's note, the archive's row (the commit point), the answers row, the notes;
//    consumed: the answers row, its files, the note;   a stop after the row leaves a note that matches no row: the
//    next processing removes it before it begins
// (docs/formats/queue-screens.md)

enum class Outcome { Archive, Consume };

/// The outcome of an answer's handler, until it has been carried out. In the user folder, as the processing lock is
/// the user's; named after SOURCE, and holding the row's names, so that a later answer of the same name is not taken
/// for it.
class HandlerNote {
public:
    explicit HandlerNote(const QueueRow& row)
        : path_(account::getUserPath() + row.source() + std::string(kExtension)),
          answer_(row.source() + '\n' + row.dest() + '\n' + row.bankId() + '\n')
    {}

    /// A note without an outcome is an earlier version's, written before its handler ran: it went to the archive.
    [[nodiscard]] std::optional<Outcome> left() const
    {
        const std::optional<std::string> text = platform::readFile(path_);
        if (!text || !text->starts_with(answer_))
            return std::nullopt;
        return text->substr(answer_.size()) == kConsumed ? Outcome::Consume : Outcome::Archive;
    }

    [[nodiscard]] bool write(Outcome outcome) const
    {
        return platform::writeFile(path_, answer_ + std::string(outcome == Outcome::Consume ? kConsumed : kArchived),
                                   platform::Durability::Lasting);
    }

    /// A note left behind by a stop after its answer's row went matches no row.
    void remove() const { platform::removeFile(path_); }

    /// Removes the notes that match no row of the answers queue: a stop left them after their rows went. Under the
    /// processing lock, as nobody else writes a note then.
    static void sweep(account::QueryTable& answers)
    {
        const std::string folder = account::getUserPath();
        for (const platform::FileInfo& file : platform::listFolder(folder, "*" + std::string(kExtension))) {
            const std::string source = file.name.substr(0, file.name.size() - kExtension.size());
            if (answers.findSource(source)) {
                if (const HandlerNote note{QueueRow(answers)}; !note.left())
                    note.remove();
            } else if (answers.status() == core::TableStatus::KeyNotFound) {
                platform::removeFile(folder + file.name);
            }
        }
    }

private:
    static constexpr std::string_view kExtension = ".prc";
    static constexpr std::string_view kArchived = "archive\n";
    static constexpr std::string_view kConsumed = "consume\n";

    std::string path_;
    std::string answer_;
};

/// Whether the type is known and has 0 under this key.
bool typeLacks(int type, std::string_view key)
{
    const core::SimpleRecord* record = account::getInfoByNum(account::getIDByType(type, false));
    return record && record->asInt(key) == 0;
}

class Processor {
public:
    Processor(core::DTable& answers, account::QueryTable& archive) : answers_(answers), archive_(archive) {}

    /// False after a failure of one of the bases, which the next row would meet too.
    [[nodiscard]] bool processCurrentRow()
    {
        // A stop in the middle of the move to the archive left the answer there already, and one after the handler
        // left the note of its outcome.
        const HandlerNote note{QueueRow(answers_)};
        if (isArchived())
            return finishArchiving(note);
        if (const std::optional<Outcome> outcome = note.left())
            return carryOut(*outcome, note);

        const core::Position position = answers_.getPos();
        const ProcessResult result = runHandler(answers_);

        // The table is shared: a handler may have moved or closed it.
        if (answers_.getPos() != position && !answers_.resumeOpen())
            return orShowError(false, answers_);
        if (answers_.getPos() != position && !answers_.goToPos(position))
            return true;
        if (result == ProcessResult::Keep)
            return true;

        const Outcome outcome = result == ProcessResult::Consumed ? Outcome::Consume : Outcome::Archive;
        if (!note.write(outcome)) {
            wxf::errMsg(wxf::ErrorText::WriteDisk);
            return false;
        }
        return carryOut(outcome, note);
    }

    [[nodiscard]] bool archivedAny() const { return archivedAny_; }

private:
    bool carryOut(Outcome outcome, const HandlerNote& handled)
    {
        return outcome == Outcome::Consume ? consume(handled) : moveToArchive(handled);
    }

    bool consume(const HandlerNote& handled)
    {
        const QueueRow row(answers_);
        const std::string source = row.source();
        const std::string dest = row.dest();
        if (!deleteRow())
            return false;
        handled.remove();
        account::removeUnnamedFiles(QueueBase::Incoming, {}, account::getRecievePath(), source, dest);
        return true;
    }

    /// The handler's note is there already. The working archive shares the receive folder, so only the row moves:
    /// 1. a note of the move (account/move_notes.h);   a crash from here on: the next open keeps the archive's row
    /// 2. the archive's row;                           the commit point, after which the answer is not processed again
    /// 3. the answers row is deleted, then the move's note, then the handler's.
    bool moveToArchive(const HandlerNote& handled)
    {
        const QueueRow row(answers_);
        const account::MoveEnd end{QueueBase::Incoming, {}, account::getRecievePath(), row.source(), row.dest()};
        std::optional<account::MoveNote> note;
        if (!end.source.empty()) {
            note = account::MoveNote::begin(
                end,
                {.base = QueueBase::IncomingArchive, .folder = end.folder, .source = end.source, .dest = end.dest});
            if (!note) {
                wxf::errMsg(wxf::ErrorText::WriteDisk);
                return false;
            }
        }
        QueueRow(archive_).clear();
        archive_.assignByName(answers_);
        if (!orShowError(archive_.insertRecord(), archive_))
            return false;
        if (!deleteRow()) {
            orShowError(archive_.deleteRecord(), archive_);
            return false;
        }
        note.reset();
        handled.remove();
        archivedAny_ = true;
        return true;
    }

    [[nodiscard]] bool isArchived()
    {
        const std::string source = QueueRow(answers_).source();
        return !source.empty() && archive_.findSource(source);
    }

    bool finishArchiving(const HandlerNote& handled)
    {
        if (!deleteRow())
            return false;
        handled.remove();
        archivedAny_ = true;
        return true;
    }

    bool deleteRow()
    {
        account::packQuery(QueueBase::Incoming);
        return orShowError(answers_.deleteRecord(), answers_);
    }

    core::DTable& answers_;
    account::QueryTable& archive_;
    bool archivedAny_ = false;
};

bool checkProcessable(const QueueRow& row)
{
    if (row.dest().empty())
        wxf::wxfErrorMessage(localised("NO_DECODE", "Документ не раскодирован!"_dos));
    else if (typeLacks(row.type(), "MENU") && typeLacks(row.type(), "PROC"))
        wxf::wxfErrorMessage(localised("PROC_SPEC", "Документ может быть обработан только спец. модулем"_dos));
    else
        return true;
    return false;
}

/// What a stop left of earlier processing, before any answer is processed.
void settleEarlierProcessing()
{
    account::settleMoves();
    if (account::QueryTable* answers = account::openBase(QueueBase::Incoming))
        HandlerNote::sweep(*answers);
}

/// True when a document went to the archive.
bool processSelection(contracts::DocumentList& list)
{
    settleEarlierProcessing();
    const auto archive = openWorkingArchive();
    if (!archive) {
        wxf::errMsg(wxf::ErrorText::OpenQueue);
        return false;
    }
    if (!archive->lockWrite()) {
        wxf::wxfErrorMessage(localised("LOCK_ARH", "Архив занят другим пользователем"_dos));
        return false;
    }

    Processor processor(list.getTable(), *archive);
    for (bool found = list.getFirstSelected(); found; found = list.getNextSelected()) {
        if (checkProcessable(QueueRow(list.getTable())) && !processor.processCurrentRow())
            break;
    }
    return processor.archivedAny();
}

std::set<int> automaticTypes()
{
    std::set<int> types;
    if (core::SimpleTask file; file.readFile(account::getUserPath() + "autoproc.ini")) {
        for (const core::SimpleRecord& record : file.section("AutoProc"))
            types.insert(record.asInt("Type"));
    }
    return types;
}

void processRowsOfTypes(const std::set<int>& types, core::DTable& answers, account::QueryTable& archive)
{
    const wxf::WaitMessage wait(localised("PROC_AUTO", "Автоматическая обработка"_dos));
    const QueueRow row(answers);
    Processor processor(answers, archive);
    for (bool found = answers.getFirst(); found; found = answers.getNext()) {
        if (row.dest().empty() || typeLacks(row.type(), "MENU") || !types.contains(row.type()) || !answers.lockRecord())
            continue;

        // Only under the lock is it certain that nobody has taken the document away meanwhile.
        if (answers.goToPos(answers.getPos()) && !processor.processCurrentRow())
            return;
        answers.unlockRecord();
    }
}

}  // namespace

void processSelected(contracts::DocumentList& list)
{
    if (!wxf::checkRights(wxf::Right::Process, wxf::Refusal::Show))
        return;

    bool archived = false;
    if (const account::UserLock lock(account::LockSlot::Processing); lock) {
        archived = processSelection(list);
    } else {
        wxf::wxfErrorMessage(
            localised("LOCKDOC", "Извините, но в данный момент документы обрабатываются другим пользователем"_dos));
    }
    list.curTable(contracts::Anchor::Focused);
    if (archived) {
        wxf::wxfShowMessage(
            localised("PROC_WORK", "Обработанные документы перенесены в архив или возвращены на подпись"_dos));
    }
}

void processAutomatically()
{
    if (!wxf::checkRights(wxf::Right::Process, wxf::Refusal::Show))
        return;
    const account::UserLock lock(account::LockSlot::Processing);
    const std::set<int> types = automaticTypes();
    if (!lock || types.empty())
        return;

    settleEarlierProcessing();
    core::DTable* answers = account::openBase(QueueBase::Incoming);
    if (const auto archive = openWorkingArchive(); answers && archive && archive->lockWrite())
        processRowsOfTypes(types, *answers, *archive);
    account::closeBase(QueueBase::Incoming);
}

}  // namespace queuedesk
