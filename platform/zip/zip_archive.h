#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace platform {

/// How far a stranger's archive may expand. What its entries claim is judged before the first byte is written, and
/// what they really give is counted as it comes, so that neither a bomb nor a lying size fills the disk.
struct ZipLimits {
    std::uint64_t mostBytes = std::uint64_t{256} << 20;  ///< of all its entries together
    std::uint64_t mostEntries = 10'000;
    std::uint64_t mostRatio = 100;                            ///< expanded bytes for each byte of the archive,
    std::uint64_t bytesBeforeRatio = std::uint64_t{1} << 20;  ///< beyond these: small files may expand as they will
    std::uint64_t spareBytes = std::uint64_t{64} << 20;       ///< that the disk keeps free after the expansion
};

enum class ZipOutcome {
    Done,
    Damaged,        ///< also an entry longer than it claims to be
    TooLarge,       ///< more bytes or entries than the limits allow
    TooCompressed,  ///< beyond the ratio
    NoRoom,         ///< the disk would keep less than the spare bytes
    NotWritten,     ///< the sink refused the bytes
};

/// A zip archive, for reading. Its entries are known by number only: their names are a stranger's and never used.
class ZipArchive {
public:
    using Entry = std::uint64_t;

    /// Takes the bytes, or refuses them.
    using Sink = std::function<bool(std::string_view bytes)>;

    /// Null when the file cannot be read or is no archive.
    [[nodiscard]] static std::unique_ptr<ZipArchive> open(std::string_view path, const ZipLimits& limits = {});

    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    ~ZipArchive();

    /// Without the folders, links and devices.
    [[nodiscard]] std::vector<Entry> regularEntries() const;

    /// Whether the regular entries, by what they claim, keep to the limits and fit into the folder's disk.
    [[nodiscard]] ZipOutcome check(std::string_view folder) const;

    /// Expands one entry into the sink. Every byte that any entry gives counts against the limits, whatever it
    /// claimed; the sink sees no more than a buffer's worth beyond the claim.
    [[nodiscard]] ZipOutcome extract(Entry entry, const Sink& sink);

private:
    ZipArchive(std::string bytes, const ZipLimits& limits);

    [[nodiscard]] bool isRegular(Entry entry) const;

    /// The most that all entries together may give.
    [[nodiscard]] std::uint64_t allowance() const;
    [[nodiscard]] ZipOutcome judge(std::uint64_t expanded) const;

    std::string bytes_;
    ZipLimits limits_;
    std::uint64_t expanded_ = 0;
    zip* archive_ = nullptr;
};

}  // namespace platform
