// Creating, opening and closing the file of a dBASE table.

#include "kernel/data/io/paths.h"
#include "kernel/data/io/share.h"
#include "kernel/data/tables/dbase/dbase_file.h"
#include "kernel/data/tables/dbase/dbf_table.h"
#include "kernel/data/tables/dbase/index_definition.h"
#include "kernel/data/tables/dbase/index_file.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"

#include <algorithm>

namespace core {
namespace {

std::optional<DbaseHeader> headerOf(DTable& table)
{
    // The header describes fixed fields only, so a table with a tail gets none, and its callers
    // report StructureMismatch.
    if (table.getTail())
        return std::nullopt;
    std::vector<DbaseColumn> columns;
    for (const DField* field : table.fields(FieldMask::Fixed)) {
        // A longer name is cut as its descriptor will cut it; otherwise it would never equal the
        // name that parse() reads back.
        columns.push_back(
            {field->getName().substr(0, DbaseColumn::kMaxName), getDBFType(field->getType()), field->getSize()});
    }
    return DbaseHeader::forColumns(std::move(columns));
}

TableStatus compareLayouts(const DbaseHeader& found, const DbaseHeader& expected)
{
    // Total length is compared first, so StructureMismatch means equal totals with different
    // columns, such as 10 + 8 against 8 + 10.
    if (found.recordLength != expected.recordLength)
        return TableStatus::WrongRecordLength;
    // A file's own layout turns every other letter into a character field, and must still match when it is reopened.
    const auto isSame = [](const DbaseColumn& first, const DbaseColumn& second) {
        return first.name == second.name && first.type() == second.type() && first.length == second.length;
    };
    return std::ranges::equal(found.columns, expected.columns, isSame) ? TableStatus::Ok
                                                                       : TableStatus::StructureMismatch;
}

}  // namespace

DBFTable::DBFTable(bool sharing) : DTable(TableKind::Dbase), sharing_(sharing)
{
    setCurrentKey(0);
}

DBFTable::DBFTable(std::string_view name, OpenFlags flags, std::string_view fileName, std::string_view path,
                   bool sharing)
    : DBFTable(sharing)
{
    setOpenFlags(flags);
    setLocation(fileName, checkPath(path));
    // A constructor cannot return the failure. The file is dropped and the table stays unopened,
    // because only finishOpening() marks it open.
    if (!openDefault(name))
        file_.reset();
}

DBFTable::~DBFTable()
{
    // During destruction a derived class's override can no longer be reached, and the qualified
    // name says so.
    DBFTable::close();
}

bool DBFTable::createStruct(std::string_view name, OpenFlags flags, std::string_view fileName, std::string_view path)
{
    setOpenFlags(flags);
    // The fields must be in place before open(), which derives the expected header from them. The
    // flags are set earlier still, as prepareFile() and openFile() go by them.
    return createInternal(name) && open(fileName, path);
}

bool DBFTable::open(std::string_view fileName, std::string_view path)
{
    DBFTable::close();
    const std::string formerName = getFullFileName();
    setLocation(fileName, checkPath(path));
    // The place in the walk survives reopening the same file, but means nothing in another one.
    if (getFullFileName() != formerName)
        number_ = -1;

    const auto expected = headerOf(*this);
    if (!expected)
        return report(TableStatus::StructureMismatch);
    if (!prepareFile(*expected) || !openFile() || !report(compareLayouts(file_->header(), *expected))) {
        // checkOpen() and getHandle() judge by file_ alone, so a file with the wrong layout must
        // not stay there.
        file_.reset();
        return false;
    }
    return finishOpening();
}

bool DBFTable::prepareFile(const DbaseHeader& header)
{
    const std::string name = getFullFileName();
    if (hasAny(getOpenFlags(), OpenFlags::CreateAnew)) {
        // Only once: resuming a closed table must not wipe it.
        created_ = create(name);
        if (created_)
            setOpenFlags(without(getOpenFlags(), OpenFlags::CreateAnew));
        return created_;
    }
    // When another process makes the file after the first check and the write here fails, the
    // second exists() still lets this table open it, with created_ false.
    created_ = !platform::exists(name) && platform::writeNewFile(name, header.bytes(OdbDate()));
    return created_ || platform::exists(name) || report(TableStatus::CannotCreate);
}

bool DBFTable::openDefault(std::string_view name)
{
    // The order matters: the columns come from the opened file, and makeIndex() looks up the
    // fields made from them.
    if (!openFile())
        return false;
    for (const DbaseColumn& column : file_->header().columns)
        newField(makeDef(column.name, column.type(), column.length));
    // makeIndex() dereferences the first field, so a file without columns has to be turned away
    // before it.
    if (!getField(0))
        return report(TableStatus::StructureMismatch);
    makeIndex();
    return createInternal(name) && finishOpening();
}

bool DBFTable::openFile()
{
    const auto access = isReadOnly() ? platform::Access::Read : platform::Access::ReadWrite;
    auto handle = openShare(getFullFileName(), access, ShareType::Shared);
    if (!handle)
        return report(TableStatus::FileNotFound);
    // file_ is set even when the header is then refused; both callers reset it on failure.
    file_ = std::make_unique<DbaseFile>(std::move(*handle), sharing_);
    return report(file_->readHeader());
}

bool DBFTable::finishOpening()
{
    setOpened(true);
    // The qualified call keeps a derived class's override out of the opening. The table starts in
    // file order.
    DBFTable::setIndex(0);
    clear();
    return succeed();
}

// Builds the keys from the "dbi" file beside the table. Without that file, or with an empty one,
// no keys are defined and the table is still usable in file order.
void DBFTable::makeIndex()
{
    IndexDef definitions;
    if (!definitions.open(setExtention(getFullFileName(), "dbi")) || definitions.empty())
        return;
    // This takes number 0, the order of the file, so the first definition becomes key 1 and its
    // file name is element 0 of indexFileNames_.
    newKey(KeyFlags::Duplicates, "Неотсортировано"_dos);
    newSegment(*getField(0));

    const auto isKnown = [this](const std::string& name) { return hasField(name) != nullptr; };
    for (const auto& definition : definitions) {
        const auto& names = definition->fieldNames;
        // A definition without names still costs one segment, hence the minimum of 1. The first
        // one that does not fit ends the list; going on to a smaller one would shift the key
        // numbers.
        if (getSgmNum() + std::max<std::size_t>(names.size(), 1) > kMaxSegments)
            break;
        newKey(KeyFlags::Duplicates, definition->title);
        // Both branches add one key and one file name, which keeps the two lists in step.
        if (!names.empty() && std::ranges::all_of(names, isKnown)) {
            for (const std::string& name : names)
                newSegment(field(name));
            indexFileNames_.push_back(definition->fileName);
        } else {
            // Callers choose keys by number, so one that cannot be used keeps its place.
            newSegment(*getField(0));
            indexFileNames_.emplace_back();
        }
    }
}

bool DBFTable::create(std::string_view fullFileName)
{
    const auto header = headerOf(*this);
    if (!header)
        return report(TableStatus::StructureMismatch);
    return report(platform::writeFile(fullFileName, header->bytes(OdbDate())) ? TableStatus::Ok
                                                                              : TableStatus::CannotCreate);
}

bool DBFTable::clone(std::string_view fileName, std::string_view path)
{
    // The new file gets this table's columns and no records; the table itself stays with its own
    // file.
    return create(checkPath(path).append(fileName));
}

bool DBFTable::reopen(OpenFlags flags, std::string_view owner)
{
    return reopen(getFileName(), getPath(), flags, owner);
}

bool DBFTable::reopen(std::string_view fileName, std::string_view path, OpenFlags, std::string_view)
{
    // This call is virtual, unlike the one in open(), so a derived class's own closing runs first.
    // The result is ignored, as a table that was not open gives false.
    close();
    return open(fileName, path);
}

bool DBFTable::close()
{
    // The index and its file names go even when the table is not open, in which case the result is
    // false.
    index_.reset();
    indexFileNames_.clear();
    if (!isOpened())
        return false;

    file_.reset();  // and with it every lock
    lockedRecord_.reset();
    writeLockDepth_ = 0;
    current_ = Current::None;
    // The handle is released before this, since some systems refuse to delete an open file. The
    // location outlives closing, so the name is still known here and to reopen().
    if (getState(TableState::Temporary))
        platform::removeFile(getFullFileName());
    setOpened(false);
    return succeed();
}

platform::File* DBFTable::getHandle()
{
    return file_ ? &file_->handle() : nullptr;
}

bool DBFTable::checkOpen()
{
    // An open file leaves the status as it was; only failure reports one.
    return file_ || report(TableStatus::FileNotFound);
}

}  // namespace core
