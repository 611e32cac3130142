#include "platform/zip/zip_archive.h"

#include "platform/os/atomic_file.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"

#include <array>

#include <sys/stat.h>
#include <zip.h>

namespace platform {

std::unique_ptr<ZipArchive> ZipArchive::open(std::string_view path)
{
    auto bytes = readFile(path);
    if (!bytes || bytes->empty())
        return nullptr;
    std::unique_ptr<ZipArchive> archive(new ZipArchive(std::move(*bytes)));
    return archive->archive_ ? std::move(archive) : nullptr;
}

ZipArchive::ZipArchive(std::string bytes) : bytes_(std::move(bytes))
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

bool ZipArchive::extract(Entry entry, AtomicFile& target) const
{
    zip_stat_t claimed;
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive_, entry, 0), zip_fclose);
    if (!file || zip_stat_index(archive_, entry, 0, &claimed) != 0)
        return false;

    // The checksum is judged by the read that meets the end.
    std::array<char, 32768> buffer;
    for (zip_uint64_t left = claimed.size;;) {
        const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
        if (count <= 0 || static_cast<zip_uint64_t>(count) > left)
            return count == 0 && left == 0;
        target.write({buffer.data(), static_cast<std::size_t>(count)});
        left -= count;
    }
}

}  // namespace platform
