#include "platform/zip/zip_archive.h"

#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"

#include <algorithm>
#include <array>
#include <limits>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <zip.h>

namespace platform {
namespace {

constexpr std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturatingSum(std::uint64_t left, std::uint64_t right)
{
    return left > kUnknown - right ? kUnknown : left + right;
}

std::uint64_t saturatingProduct(std::uint64_t left, std::uint64_t right)
{
    return right != 0 && left > kUnknown / right ? kUnknown : left * right;
}

/// What the folder's disk has for us; nothing when that cannot be known.
std::uint64_t freeBytesIn(std::string_view folder)
{
    const std::filesystem::path real = resolvePath(folder);
    struct statvfs disk {};
    if (statvfs(real.empty() ? "." : real.c_str(), &disk) != 0)
        return 0;
    return saturatingProduct(disk.f_bavail, disk.f_frsize);
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::open(std::string_view path, const ZipLimits& limits)
{
    auto bytes = readFile(path);
    if (!bytes || bytes->empty())
        return nullptr;
    std::unique_ptr<ZipArchive> archive(new ZipArchive(std::move(*bytes), limits));
    return archive->archive_ ? std::move(archive) : nullptr;
}

ZipArchive::ZipArchive(std::string bytes, const ZipLimits& limits) : bytes_(std::move(bytes)), limits_(limits)
{
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, nullptr);
    archive_ = source ? zip_open_from_source(source, ZIP_RDONLY, nullptr) : nullptr;
    if (!archive_)
        zip_source_free(source);
}

ZipArchive::~ZipArchive()
{
    if (archive_)
        zip_discard(archive_);
}

std::vector<ZipArchive::Entry> ZipArchive::regularEntries() const
{
    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t entry = 0; entry < count; ++entry) {
        if (isRegular(entry))
            entries.push_back(entry);
    }
    return entries;
}

bool ZipArchive::isRegular(Entry entry) const
{
    const char* name = zip_get_name(archive_, entry, ZIP_FL_ENC_RAW);
    if (name && *name && isSeparator(std::string_view(name).back()))
        return false;

    constexpr int kUnixModeShift = 16;
    zip_uint8_t system = ZIP_OPSYS_DOS;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive_, entry, 0, &system, &attributes);
    const zip_uint32_t kind = system == ZIP_OPSYS_UNIX ? attributes >> kUnixModeShift & S_IFMT : 0;
    return kind == 0 || kind == S_IFREG;
}

std::uint64_t ZipArchive::allowance() const
{
    const std::uint64_t byRatio = saturatingProduct(bytes_.size(), limits_.mostRatio);
    return std::min(limits_.mostBytes, std::max(limits_.bytesBeforeRatio, byRatio));
}

ZipOutcome ZipArchive::judge(std::uint64_t expanded) const
{
    if (expanded <= allowance())
        return ZipOutcome::Done;
    return expanded > limits_.mostBytes ? ZipOutcome::TooLarge : ZipOutcome::TooCompressed;
}

ZipOutcome ZipArchive::check(std::string_view folder) const
{
    const std::vector<Entry> entries = regularEntries();
    if (entries.size() > limits_.mostEntries)
        return ZipOutcome::TooLarge;

    std::uint64_t claimed = 0;
    for (const Entry entry : entries) {
        zip_stat_t stat;
        if (zip_stat_index(archive_, entry, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
            return ZipOutcome::Damaged;
        claimed = saturatingSum(claimed, stat.size);
    }
    if (const ZipOutcome outcome = judge(claimed); outcome != ZipOutcome::Done)
        return outcome;
    return saturatingSum(claimed, limits_.spareBytes) <= freeBytesIn(folder) ? ZipOutcome::Done : ZipOutcome::NoRoom;
}

ZipOutcome ZipArchive::extract(Entry entry, const Sink& sink)
{
    zip_stat_t claimed;
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive_, entry, 0), zip_fclose);
    if (!file || zip_stat_index(archive_, entry, 0, &claimed) != 0 || (claimed.valid & ZIP_STAT_SIZE) == 0)
        return ZipOutcome::Damaged;

    // The checksum is judged by the read that meets the end.
    std::array<char, 32768> buffer;
    for (zip_uint64_t left = claimed.size;;) {
        const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
        if (count <= 0)
            return count == 0 && left == 0 ? ZipOutcome::Done : ZipOutcome::Damaged;
        expanded_ = saturatingSum(expanded_, count);
        if (const ZipOutcome outcome = judge(expanded_); outcome != ZipOutcome::Done)
            return outcome;
        if (static_cast<zip_uint64_t>(count) > left)
            return ZipOutcome::Damaged;
        if (!sink({buffer.data(), static_cast<std::size_t>(count)}))
            return ZipOutcome::NotWritten;
        left -= count;
    }
}

}  // namespace platform
