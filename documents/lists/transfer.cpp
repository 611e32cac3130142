#include "documents/lists/transfer.h"

#include "account/move_notes.h"
#include "account/query_table.h"
#include "account/user.h"
#include "documents/lists/archives.h"
#include "documents/lists/document_files.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/unique_name.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

namespace docdesk {
namespace {

using account::QueueBase;
using contracts::CopiedFile;
using contracts::SelectedDoc;
using contracts::Transfer;

struct Target {
    account::QueryTable& table;
    std::string folder;
    QueueBase base;
    std::string root;  ///< of an archive's folder; empty for the user folder
};

bool staysInPlace(std::string_view sourceFolder, std::string_view targetFolder, Transfer transfer)
{
    return transfer == Transfer::Move &&
           (sourceFolder == targetFolder || platform::isSameFile(sourceFolder, targetFolder));
}

CopiedFile writeUnderFreshName(std::string_view folder, std::string_view bytes)
{
    const auto path =
        core::makeCountedFile(folder, [&](const std::string& target) { return platform::writeNewFile(target, bytes); });
    return path ? CopiedFile{.name = core::getFileName(*path)} : CopiedFile{.ok = false};
}

/// The copy gets a fresh name when none is wanted or that one is taken.
CopiedFile duplicate(std::string_view sourceFolder, std::string_view name, std::string_view targetFolder,
                     std::string_view wantedName)
{
    const auto source = platform::joinPlainName(sourceFolder, name);
    if (!source)
        return {};
    const auto bytes = platform::readFile(*source);
    if (!bytes) {
        // With the whole folder out of reach, nobody knows that the file is missing.
        const bool missing = platform::lastError() == platform::FileError::NotFound;
        return {.ok = missing && platform::isFolder(sourceFolder)};
    }

    const auto wanted = platform::joinPlainName(targetFolder, wantedName);
    if (!wanted || platform::exists(*wanted))
        return writeUnderFreshName(core::checkPath(targetFolder), *bytes);
    return platform::writeNewFile(*wanted, *bytes) ? CopiedFile{.name = std::string(wantedName)}
                                                   : CopiedFile{.ok = false};
}

/// The road of the one document on which the source stands (copyDocs has settled the notes nobody holds). A move:
/// 0. waits while a note still names the document: its rows are not both settled yet
///    and has the type's library settle an install from the document that a stop cut short, which names its path
/// 1. copies the files into the target's folder, unless they stay where they are;  a crash: files no row names
/// 2. leaves a note of the move (account/move_notes.h);                             from here the next settling does it
/// 3. into the outgoing queue from itself, deletes the old signed copy, so that no crash leaves two sendable copies
/// 4. inserts the new row;                                                          the commit point
/// 5. deletes the old row, and then the old files that no other row names, and the note.
class DocumentTransfer {
public:
    DocumentTransfer(const SelectedDoc& source, const Target& target, Transfer transfer)
        : source_(source), target_(target), moves_(transfer == Transfer::Move),
          inPlace_(staysInPlace(source.folder, target.folder, transfer)),
          position_(source.table->getPos()), old_{account::QueueRow(*source.table).source(),
                                                  account::QueueRow(*source.table).dest()}
    {}

    bool run()
    {
        const bool removes = moves_ && position_ != core::kNoPosition;
        // A move that a crash or a busy row left unsettled has this document still: it waits for that one.
        if (removes && account::isMoving(source_.base, account::rootOf(*source_.table), old_.source))
            return giveUp();
        if (removes)
            settleDocument(account::QueueRow(*source_.table), source_.folder, source_.base);
        if (!copyFiles())
            return giveUp();
        std::optional<account::MoveNote> note;
        if (removes) {
            note = account::MoveNote::begin(sourceEnd(), targetEnd());
            if (!note)
                return giveUp();
        }
        const bool dropsSignedCopy = removes && startsOver() && source_.base == QueueBase::Outgoing;
        if (dropsSignedCopy)
            removeSignedCopy();

        if (!insertRow())
            return dropsSignedCopy ? startOverInPlace(note) : giveUp();
        const core::Position inserted = target_.table.DBFTable::getPos();
        const bool positioned = returnToSource();
        if (!removes)
            return true;

        if (positioned && deleteRow(*source_.table, source_.base)) {
            removeOldFiles();
            return true;
        }
        if (target_.table.DBFTable::goToPos(inserted) && target_.table.DBFTable::deleteRecord())
            return dropsSignedCopy ? startOverInPlace(note) : giveUp();
        returnToSource();
        if (note)
            note->leave();  // for the next open to drop the old row
        return false;       // The new row stays, and so must its files.
    }

private:
    struct Files {
        std::string source;
        std::string dest;
    };

    [[nodiscard]] bool startsOver() const { return target_.base == QueueBase::Outgoing; }

    [[nodiscard]] account::MoveEnd sourceEnd() const
    {
        return {.base = source_.base,
                .root = account::rootOf(*source_.table),
                .folder = source_.folder,
                .source = old_.source,
                .dest = old_.dest,
                .status = account::QueueRow(*source_.table).number(account::column::kStatus),
                .key = account::rowKey(account::QueueRow(*source_.table))};
    }

    [[nodiscard]] account::MoveEnd targetEnd() const
    {
        return {.base = target_.base,
                .root = target_.root,
                .folder = target_.folder,
                .source = new_.source,
                .dest = new_.dest,
                .key = account::rowKey(account::QueueRow(*source_.table))};
    }

    bool copyFiles()
    {
        if (inPlace_) {
            new_ = old_;
            return true;
        }
        const CopiedFile source = duplicate(source_.folder, old_.source, target_.folder, {});
        new_.source = source.name;
        if (!source.ok || startsOver())
            return source.ok;

        const std::string destName = new_.source.empty() ? "" : '_' + new_.source;
        const CopiedFile dest = duplicate(source_.folder, old_.dest, target_.folder, destName);
        new_.dest = dest.name;
        return dest.ok;
    }

    bool insertRow()
    {
        const account::QueueRow row(target_.table);
        if (source_.table != &target_.table) {
            row.clear();
            target_.table.assignByName(*source_.table);
        }
        row.renameSource(new_.source);
        row.setDest(new_.dest);
        if (startsOver())
            row.restart();
        return target_.table.insertRecord() && target_.table.retcode();
    }

    bool returnToSource() { return position_ != core::kNoPosition && source_.table->goToPos(position_); }

    bool giveUp()
    {
        if (!inPlace_) {
            removeDocumentFile(target_.folder, new_.source);
            removeDocumentFile(target_.folder, new_.dest);
        }
        returnToSource();
        return false;
    }

    /// The old row's signed copy is gone, so the document can only start over: where it is, when no new row took it.
    /// When even that fails, the next open of the queues does it.
    bool startOverInPlace(std::optional<account::MoveNote>& note)
    {
        if (returnToSource()) {
            account::QueueRow(*source_.table).restart();
            if (source_.table->updateRecord())
                return true;
        }
        if (note)
            note->leave();
        return false;
    }

    void removeSignedCopy() const
    {
        if (platform::foldedName(old_.dest) != platform::foldedName(old_.source))
            account::removeUnnamedFiles(source_.base, account::rootOf(*source_.table), source_.folder, {}, old_.dest);
    }

    /// In place, the file stays with the new row; into the outgoing queue from its archive, the old signed copy goes.
    void removeOldFiles() const
    {
        if (!inPlace_)
            account::removeUnnamedFiles(source_.base, account::rootOf(*source_.table), source_.folder, old_.source,
                                        old_.dest);
        else if (startsOver() && source_.base != QueueBase::Outgoing)
            removeSignedCopy();
    }

    const SelectedDoc& source_;
    const Target& target_;
    bool moves_;
    bool inPlace_;
    core::Position position_;
    Files old_;
    Files new_;
};

void transferAll(const SelectedDoc* document, const Target& target, Transfer transfer,
                 const contracts::DocumentWalk& walk)
{
    for (; document; document = walk.next()) {
        if (!DocumentTransfer(*document, target, transfer).run() &&
            !wxf::wxfAnswerMessage("Ошибка при копировании файла\nПродолжать ?"_dos)) {
            document->table->unlockRecord();
            return;
        }
    }
}

bool copyFrom(const SelectedDoc& first, const contracts::ModuleEntry& entry, Transfer transfer,
              const contracts::DocumentWalk& walk)
{
    const QueueBase base{entry.tag};
    if (base == QueueBase::OutgoingArchive || base == QueueBase::IncomingArchive) {
        const auto archive = archiveOfEntry(entry.name);
        if (!archive)
            return false;
        if (const auto table = archive->open(base)) {
            transferAll(&first, {*table, archive->folder(base), base, archive->root}, transfer, walk);
            return true;
        }
    } else if (account::QueryTable* table = account::openBase(base)) {
        const bool isSourceToo = table == first.table;
        const std::string& folder = base == QueueBase::Outgoing ? account::getSendPath() : account::getRecievePath();
        transferAll(&first, {*table, folder, base, {}}, transfer, walk);
        if (!isSourceToo)
            account::closeBase(base);
        return true;
    }
    wxf::wxfErrorMessage("Ошибка открытия очереди"_dos);
    return false;
}

}  // namespace

bool copyDocs(const contracts::ModuleEntry& target, Transfer transfer, const contracts::DocumentWalk& walk)
{
    // Before the walk takes its first row, which would keep a settling of that row's move busy.
    account::settleMoves();
    const SelectedDoc* first = walk.first();
    if (!first)
        return false;
    if (copyFrom(*first, target, transfer, walk))
        return true;
    first->table->unlockRecord();
    return false;
}

CopiedFile copyDocFile(std::string_view sourceFolder, std::string_view targetFolder, Transfer transfer,
                       std::string_view fileName, std::string_view newName)
{
    if (staysInPlace(sourceFolder, targetFolder, transfer))
        return {.name = std::string(fileName)};
    CopiedFile copy = duplicate(sourceFolder, fileName, targetFolder, newName);
    if (transfer == Transfer::Move && !copy.name.empty())
        removeDocumentFile(sourceFolder, fileName);
    return copy;
}

}  // namespace docdesk
