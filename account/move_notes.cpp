#include "account/move_notes.h"

#include "account/document_types.h"
#include "account/query_table.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/tables/table.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/byte_order.h"
#include "platform/os/file.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/random.h"

#include <vector>

namespace account {
namespace {

constexpr std::string_view kNoteMask = "*.mov";
constexpr std::string_view kFrom = "FROM";
constexpr std::string_view kTo = "TO";

using Tables = std::vector<std::shared_ptr<QueryTable>>;

bool isUsers(std::string_view root)
{
    return root.empty() || platform::isSameFile(core::checkPath(root), getUserPath());
}

/// A table of our own, so that no screen's table moves under it. Null when it does not open.
std::shared_ptr<QueryTable> tableOf(QueueBase base, std::string_view root)
{
    auto table = std::make_shared<QueryTable>(getQName(base), isUsers(root) ? std::string_view() : root);
    return table->isOpened() ? table : nullptr;
}

/// A queue and its working archive share a folder. Null entries for those that do not open.
Tables tablesOfFolder(QueueBase base, std::string_view root)
{
    Tables tables{tableOf(base, root)};
    if (isUsers(root)) {
        const auto partner = [](QueueBase of) {
            switch (of) {
            case QueueBase::Outgoing:
                return QueueBase::OutgoingArchive;
            case QueueBase::OutgoingArchive:
                return QueueBase::Outgoing;
            case QueueBase::Incoming:
                return QueueBase::IncomingArchive;
            case QueueBase::IncomingArchive:
                return QueueBase::Incoming;
            default:
                return QueueBase::None;
            }
        }(base);
        if (partner != QueueBase::None)
            tables.push_back(tableOf(partner, {}));
    }
    return tables;
}

/// Unless a search answers that no row has the name, the name counts as taken.
bool hasSource(QueryTable& table, std::string_view name)
{
    return !name.empty() && (table.findSource(name) || table.status() != core::TableStatus::KeyNotFound);
}

bool namedIn(const Tables& tables, std::string_view source, std::string_view file)
{
    for (const auto& table : tables) {
        if (!table || hasSource(*table, source) || hasSource(*table, file))
            return true;
    }
    return false;
}

void removeUnnamed(const Tables& tables, std::string_view folder, std::string_view source, std::string_view dest)
{
    for (const std::string_view name : {source, dest}) {
        if (name.empty() || namedIn(tables, source, name))
            continue;
        if (const auto path = platform::joinPlainName(folder, name))
            platform::removeFile(*path);
    }
}

constexpr std::string_view kWhole = "WHOLE";

MoveEnd readEnd(const core::SimpleRecord& record)
{
    return {.base = QueueBase{record.asInt("BASE", static_cast<int>(QueueBase::None))},
            .root = record.asString("ROOT"),
            .folder = record.asString("FOLDER"),
            .source = record.asString("SOURCE"),
            .dest = record.asString("DEST"),
            .status = record.asInt("STAT", -1),
            .key = record.asString("KEY")};
}

void writeEnd(core::SimpleTask& note, std::string_view section, const MoveEnd& end)
{
    core::SimpleRecord& record = note.setRec(section);
    record.add("BASE", static_cast<int>(end.base));
    record.add("ROOT", end.root);
    record.add("FOLDER", end.folder);
    record.add("SOURCE", end.source);
    record.add("DEST", end.dest);
    record.add("STAT", end.status);
    record.add("KEY", end.key);
}

bool isRestarted(const QueueRow& row)
{
    return row.status() == getStatusByType(row.type()) && row.dest().empty();
}

/// A row that the note names: by its SOURCE, or, for a document that has no file, by what the move left alone.
bool isEndsRow(const QueueRow& row, const MoveEnd& end)
{
    if (platform::foldedName(row.source()) != platform::foldedName(end.source))
        return false;
    return !end.source.empty() || rowKey(row) == end.key;
}

enum class Lookup { Found, Missing, Unknown };

/// Stands the table on the row of that end.
Lookup findRow(QueryTable& table, const MoveEnd& end)
{
    if (!end.source.empty()) {
        if (table.findSource(end.source))
            return Lookup::Found;
        return table.status() == core::TableStatus::KeyNotFound ? Lookup::Missing : Lookup::Unknown;
    }
    for (bool on = table.getFirst(); on; on = table.getNext()) {
        if (isEndsRow(table.row(), end))
            return Lookup::Found;
    }
    return table.status() == core::TableStatus::EndOfTable ? Lookup::Missing : Lookup::Unknown;
}

/// The old row is what the note found, unless something (a session, say) took it further meanwhile. A note that
/// names no status trusts the row.
bool isAsNoted(const QueueRow& row, const MoveEnd& from)
{
    return from.status < 0 || row.number(column::kStatus) == from.status;
}

/// Deletes the row on which the table stands, unless someone is working on it.
bool dropRow(QueryTable& table, QueueBase base)
{
    if (!table.deleteRecord())
        return false;
    packQuery(base);
    return true;
}

/// Within one base the document keeps its file, and the new row is the later one, restarted. An earlier row that
/// has gone on since the note stays, and then the move is undone: the restarted row goes, and so does nothing else.
bool settleWithinBase(const MoveEnd& from, bool startsOver)
{
    const auto table = tableOf(from.base, from.root);
    if (!table)
        return false;
    std::vector<core::Position> rows;
    bool wentOn = false;
    for (bool found = table->getFirst(); found; found = table->getNext()) {
        if (isEndsRow(table->row(), from))
            rows.push_back(table->getPos());
    }
    if (table->status() != core::TableStatus::EndOfTable)
        return false;

    bool settled = true;
    if (rows.size() > 1) {
        const core::Position newest = rows.back();
        rows.pop_back();
        for (const core::Position position : rows) {
            if (!table->goToPos(position))
                return false;
            wentOn = wentOn || !isAsNoted(table->row(), from);
        }
        if (wentOn) {
            if (!table->goToPos(newest) || !isRestarted(table->row()))
                return false;
            return dropRow(*table, from.base);
        }
        for (const core::Position position : rows)
            settled = table->goToPos(position) && dropRow(*table, from.base) && settled;
    } else if (startsOver && rows.size() == 1 && table->goToPos(rows.front()) && !isRestarted(table->row()) &&
               isAsNoted(table->row(), from)) {
        // The new row never came: the document starts over where it is, as the move would have had it.
        table->row().restart();
        settled = table->updateRecord();
    }
    if (settled && startsOver && platform::foldedName(from.dest) != platform::foldedName(from.source))
        removeUnnamed(tablesOfFolder(from.base, from.root), from.folder, {}, from.dest);
    return settled;
}

/// The old row and its files go, when the new row came; else the files copied for the new one.
bool settleBetweenBases(const MoveEnd& from, const MoveEnd& to)
{
    const auto target = tableOf(to.base, to.root);
    const auto source = tableOf(from.base, from.root);
    if (!target || !source)
        return false;
    const bool inPlace = platform::isSameFile(from.folder, to.folder);
    const auto dropNewFiles = [&] {
        if (!inPlace)
            removeUnnamed(tablesOfFolder(to.base, to.root), to.folder, to.source, to.dest);
        return true;
    };

    const Lookup moved = findRow(*target, to);
    if (moved == Lookup::Unknown)
        return false;
    if (moved == Lookup::Missing)
        return dropNewFiles();

    switch (findRow(*source, from)) {
    case Lookup::Unknown:
        return false;
    case Lookup::Found:
        if (!isAsNoted(source->row(), from))
            return findRow(*target, to) == Lookup::Found && dropRow(*target, to.base) && dropNewFiles();
        if (!dropRow(*source, from.base))
            return false;
        break;
    case Lookup::Missing:
        break;
    }
    if (!inPlace)
        removeUnnamed(tablesOfFolder(from.base, from.root), from.folder, from.source, from.dest);
    else if (to.base == QueueBase::Outgoing && platform::foldedName(from.dest) != platform::foldedName(from.source))
        removeUnnamed(tablesOfFolder(from.base, from.root), from.folder, {}, from.dest);  // the new row starts over
    return true;
}

bool settle(const core::SimpleTask& note)
{
    const MoveEnd from = readEnd(note.record(kFrom));
    const MoveEnd to = readEnd(note.record(kTo));
    // A note that was cut short came before the move's first change.
    if (getQName(from.base).empty() || getQName(to.base).empty() || note.record(kTo).asInt(kWhole, 0) != 1)
        return true;
    const bool withinBase = from.base == to.base && isUsers(from.root) == isUsers(to.root) &&
                            (isUsers(from.root) || platform::isSameFile(from.root, to.root));
    return withinBase ? settleWithinBase(from, to.base == QueueBase::Outgoing) : settleBetweenBases(from, to);
}

bool isSameRoot(std::string_view one, std::string_view other)
{
    return isUsers(one) ? isUsers(other) : !isUsers(other) && platform::isSameFile(one, other);
}

}  // namespace

std::optional<MoveNote> MoveNote::begin(const MoveEnd& from, const MoveEnd& to)
{
    core::SimpleTask note;
    writeEnd(note, kFrom, from);
    writeEnd(note, kTo, to);
    note.setRec(kTo).add(kWhole, 1);  // last, so that a note cut short is known
    const auto text = note.toText();
    if (!text)
        return std::nullopt;

    const std::string name = platform::hexText(platform::randomBytes(6), platform::HexCase::Lower);
    const std::string path = getUserPath() + name + ".mov";

    // Open from the first moment, or a settling workstation could take a note that is being written for a dead one.
    auto file = platform::File::open(
        path, {.access = platform::Access::ReadWrite, .create = platform::Create::New, .patience = {}});
    if (!file)
        return std::nullopt;
    auto held = std::make_unique<platform::File>(std::move(*file));
    if (!held->write(*text) || !held->sync() || !platform::syncFolder(getUserPath())) {
        held.reset();
        platform::removeFile(path);
        return std::nullopt;
    }
    return MoveNote(std::move(held), path);
}

MoveNote::MoveNote(std::unique_ptr<platform::File> file, std::string path)
    : file_(std::move(file)), path_(std::move(path))
{}

void MoveNote::leave()
{
    file_.reset();
}

MoveNote::MoveNote(MoveNote&& other) noexcept = default;

MoveNote& MoveNote::operator=(MoveNote&& other) noexcept
{
    if (this != &other) {
        remove();
        file_ = std::move(other.file_);
        path_ = std::move(other.path_);
    }
    return *this;
}

MoveNote::~MoveNote()
{
    remove();
}

void MoveNote::remove()
{
    if (!file_)
        return;
    file_.reset();
    platform::removeFile(path_);
}

void settleMoves()
{
    const std::string& folder = getUserPath();
    for (const platform::FileInfo& entry : platform::listFolder(folder, kNoteMask)) {
        const std::string path = folder + entry.name;
        if (platform::isHeldOpen(path))
            continue;
        const auto text = platform::readFile(path);
        if (text && settle(core::SimpleTask::fromText(*text)))
            platform::removeFile(path);
    }
}

bool isMoving(QueueBase base, std::string_view root, std::string_view source)
{
    if (source.empty())
        return false;
    const std::string& folder = getUserPath();
    for (const platform::FileInfo& entry : platform::listFolder(folder, kNoteMask)) {
        const auto text = platform::readFile(folder + entry.name);
        if (!text)
            return true;  // unknown, so it may be this one
        const core::SimpleTask note = core::SimpleTask::fromText(*text);
        for (const std::string_view section : {kFrom, kTo}) {
            const MoveEnd end = readEnd(note.record(section));
            if (end.base == base && isSameRoot(end.root, root) &&
                platform::foldedName(end.source) == platform::foldedName(source))
                return true;
        }
    }
    return false;
}

std::string rowKey(const QueueRow& row)
{
    return formatText("%d|%d|%s|%s|%s|%s", row.id(), row.type(), row.guid(), row.date(), row.time(), row.comment());
}

void removeUnnamedFiles(QueueBase base, std::string_view root, std::string_view folder, std::string_view source,
                        std::string_view dest)
{
    removeUnnamed(tablesOfFolder(base, root), folder, source, dest);
}

std::string rootOf(const core::DTable& table)
{
    const std::string path(table.getPath());
    return isUsers(path) ? std::string() : path;
}

}  // namespace account
