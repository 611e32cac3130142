#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace platform {

class AtomicFile;

/// A zip archive, for reading. Its entries are known by number only: their names are a stranger's and never used.
class ZipArchive {
public:
    using Entry = std::uint64_t;

    /// Null when the file cannot be read or is no archive.
    [[nodiscard]] static std::unique_ptr<ZipArchive> open(std::string_view path);

    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    ~ZipArchive();

    /// Without the folders, links and devices.
    [[nodiscard]] std::vector<Entry> regularEntries() const;

    /// False when the entry is damaged, or longer than it claims to be.
    [[nodiscard]] bool extract(Entry entry, AtomicFile& target) const;

private:
    explicit ZipArchive(std::string bytes);

    [[nodiscard]] bool isRegular(Entry entry) const;

    std::string bytes_;
    zip* archive_ = nullptr;
};

}  // namespace platform
