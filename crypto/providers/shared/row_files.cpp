#include "crypto/providers/shared/row_files.h"

#include "kernel/data/io/unique_name.h"
#include "kernel/data/tables/table.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/random.h"
#include "view/messages.h"

namespace providers {
namespace {

constexpr std::size_t kLongestExtension = 4;
constexpr std::size_t kDigitsInSpareName = 7;
constexpr int kSpareNameTries = 100;

bool fitsDest(const account::QueueRow& row, std::string_view name)
{
    const core::DField* field = row.table().hasField(account::column::kDest);
    const int terminator = field && field->getType() == core::FT_STRING ? 1 : 0;
    return !field || std::ssize(name) + terminator <= field->getSize();
}

// Random, so that it cannot be the name that a later row derives from its own source.
std::string spareName(std::string_view source, std::string_view folder)
{
    const std::size_t dot = source.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? "" : source.substr(dot, kLongestExtension);
    for (int attempt = 0; attempt < kSpareNameTries; ++attempt) {
        std::string name = "_";
        for (const unsigned char byte : platform::randomBytes(kDigitsInSpareName))
            name += formatText("%x", byte % 16);
        name += extension;
        if (const auto path = platform::joinPlainName(folder, name); path && !platform::exists(*path))
            return name;
    }
    return {};
}

}  // namespace

std::optional<RowFiles> filesOf(const account::QueueRow& row, std::string_view folder)
{
    const std::string source = row.source();
    const auto sourcePath = platform::joinPlainName(folder, source);
    if (!sourcePath)
        return std::nullopt;

    std::string dest = row.dest();
    if (dest.empty())
        dest = fitsDest(row, "_" + source) ? "_" + source : spareName(source, folder);
    const auto destPath = platform::joinPlainName(folder, dest);
    if (!destPath)
        return std::nullopt;
    return RowFiles{*sourcePath, dest, *destPath};
}

ScratchFile::~ScratchFile()
{
    if (!path_.empty())
        platform::removeFile(path_);
}

const std::string& ScratchFile::path()
{
    if (path_.empty())
        path_ = core::makeUnicName(folder_);
    return path_;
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

    const core::TableStatus status = table.status();
    table.restoreRecord();
    if (attendance == Attendance::Interactive)
        wxf::baseMsg(status);
    return false;
}

}  // namespace providers
