/*
 * Works out which files a queue row names, makes up free names where needed, and writes changed
 * rows back to their table. Names are joined to the folder through one check that can refuse them,
 * and a refusal reaches the caller as an empty result. Scratch files remove themselves unless they
 * are renamed to a lasting name. The two row updates save the record buffer first and put it back
 * on failure; the conditional one also locks and rereads the row before it writes.
 */
#include "crypto/providers/shared/row_files.h"

#include "kernel/data/tables/table.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/random.h"
#include "view/messages.h"

namespace providers {
namespace {

constexpr std::size_t kLongestExtension = 4;
constexpr std::size_t kLongestStem = 8;
constexpr int kFreeNameTries = 100;

// A string field's size counts its terminator: in one of size 13 a name of 12 characters fits and
// one of 13 does not. A table without the field accepts any length.
bool fitsDest(const account::QueueRow& row, std::string_view name)
{
    const core::DField* field = row.table().hasField(account::column::kDest);
    const int terminator = field && field->getType() == core::FT_STRING ? 1 : 0;
    return !field || std::ssize(name) + terminator <= field->getSize();
}

// Random, so that neither another workstation nor a later row, from its own source, comes upon the same name.
std::string freeName(std::string_view folder, std::string_view prefix, std::string_view extension)
{
    // Each random byte gives one digit that fills the stem up to eight characters: "_" is followed
    // by seven digits, an empty prefix by eight. The prefix may not be longer than the stem, or
    // the unsigned subtraction would wrap. After 100 names that are taken or refused, the result
    // is empty.
    for (int attempt = 0; attempt < kFreeNameTries; ++attempt) {
        std::string name(prefix);
        for (const unsigned char byte : platform::randomBytes(kLongestStem - prefix.size()))
            name += std::to_string(byte % 10);
        name += extension;
        if (const auto path = platform::joinPlainName(folder, name); path && !platform::exists(*path))
            return name;
    }
    return {};
}

std::optional<RowFiles> filesNamed(std::string_view source, const std::string& dest, std::string_view folder)
{
    const auto sourcePath = platform::joinPlainName(folder, source);
    const auto destPath = platform::joinPlainName(folder, dest);
    if (!sourcePath || !destPath)
        return std::nullopt;
    return RowFiles{*sourcePath, dest, *destPath};
}

}  // namespace

std::optional<RowFiles> filesOf(const account::QueueRow& row, std::string_view folder)
{
    const std::string source = row.source();
    if (!row.dest().empty())
        return filesNamed(source, row.dest(), folder);
    return fitsDest(row, "_" + source) ? filesNamed(source, "_" + source, folder) : withSpareDest(row, folder);
}

std::optional<RowFiles> withSpareDest(const account::QueueRow& row, std::string_view folder)
{
    const std::string source = row.source();
    const std::size_t dot = source.rfind('.');
    // Four characters including the dot, so "report.docx" gives ".doc" and the whole name has at
    // most 12 characters.
    const std::string extension = dot == std::string::npos ? "" : source.substr(dot, kLongestExtension);
    return filesNamed(source, freeName(folder, "_", extension), folder);
}

ScratchFile::~ScratchFile()
{
    if (!path_.empty())
        platform::removeFile(path_);
}

const std::string& ScratchFile::path()
{
    // The name is chosen at the first call and kept, so writing and renaming speak of the same
    // file.
    if (path_.empty())
        path_ = platform::joinPlainName(folder_, freeName(folder_, "", ".tmp")).value_or("");
    return path_;
}

bool ScratchFile::write(std::string_view bytes)
{
    return platform::writeFile(path(), bytes, platform::Durability::Scratch);
}

bool ScratchFile::keepAs(std::string_view target)
{
    if (!platform::renameFile(path(), target))
        return false;
    // Forgetting the path hands the file over: the destructor no longer removes it, and a later
    // path() picks a new name. After a failed rename the path stays, and the file is removed with
    // this object.
    path_.clear();
    return true;
}

std::int64_t sizeOfFile(std::string_view path)
{
    return platform::fileInfo(path).value_or(platform::FileInfo{}).size;
}

bool updateRow(core::DTable& table, Attendance attendance, const std::function<void()>& change)
{
    table.storeRecord();
    change();
    if (table.updateRecord(true))
        return true;

    // Taken before the buffer is restored, so that the message tells of the failed write and not
    // of a later table call.
    const core::TableStatus status = table.status();
    table.restoreRecord();
    if (attendance == Attendance::Interactive)
        wxf::baseMsg(status);
    return false;
}

RowUpdate updateRowIf(core::DTable& table, Attendance attendance, const std::function<bool()>& unchanged,
                      const std::function<void()>& change)
{
    // Shared way out for table errors: the status is kept first, because the unlocking and
    // restoring that follow are table calls themselves.
    const auto fail = [&] {
        const core::TableStatus status = table.status();
        table.unlockRecord();
        table.restoreRecord();
        if (attendance == Attendance::Interactive)
            wxf::baseMsg(status);
        return RowUpdate::Failed;
    };
    table.storeRecord();
    // The lock keeps every other writer off the row from the fresh reading to the write, which is the whole record.
    if (!table.lockRecord(core::LockMode::SingleWait))
        return fail();
    // Reads the record again at its own position, so both callbacks see the fresh values in the
    // buffer.
    if (!table.goToPos(table.getPos())) {
        if (table.status() != core::TableStatus::NoCurrentRecord)
            return fail();
        // Moved or archived meanwhile.
        table.unlockRecord();
        // There is no fresh reading to show for a row that is gone, so the buffer returns to what
        // the caller had.
        table.restoreRecord();
        return RowUpdate::Changed;
    }
    // Here the buffer is deliberately not restored: it keeps the fresh values for the caller to
    // look at.
    if (!unchanged()) {
        table.unlockRecord();
        return RowUpdate::Changed;
    }
    change();
    if (!table.updateRecord(false))
        return fail();
    table.unlockRecord();
    return RowUpdate::Written;
}

}  // namespace providers
