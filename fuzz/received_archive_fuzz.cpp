#include "comm/linkdesk/queues/received_archives.h"
#include "platform/os/file_system.h"
#include "tests/support/user/user_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include <zip.h>

namespace {

namespace fs = std::filesystem;
using account::QueueBase;
using account::QueueStatus;

// The auxiliary queue's statuses.
constexpr QueueStatus kCompanionWaiting{1}, kArchiveWaiting{2}, kFailed{3}, kDone{4};
constexpr std::string_view kArchiveName = "archive.zip";

struct Stamp {
    std::uintmax_t size = 0;
    fs::file_time_type time;
    bool operator==(const Stamp&) const = default;
};

/// Nothing for a name that is missing or no plain file.
std::optional<Stamp> stampOf(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status))
        return std::nullopt;
    if (!fs::is_regular_file(status))
        return Stamp{};
    return Stamp{fs::file_size(path, error), fs::last_write_time(path, error)};
}

/// Where the names that the archive gives its entries would lead, from the receive folder or the working one, outside
/// our own folder.
std::set<fs::path> strayPaths(std::string_view bytes, const fs::path& receive, const fs::path& root)
{
    std::set<fs::path> paths;
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, nullptr) : nullptr;
    if (!archive) {
        zip_source_free(source);
        return paths;
    }
    for (zip_int64_t entry = 0; entry < zip_get_num_entries(archive, 0); ++entry) {
        const char* raw = zip_get_name(archive, entry, ZIP_FL_ENC_RAW);
        if (!raw)
            continue;
        std::string dosName = raw;
        std::ranges::replace(dosName, '\\', '/');
        for (const std::string& name : {std::string(raw), dosName}) {
            for (const fs::path& folder : {receive, fs::current_path()}) {
                const fs::path path = (folder / name).lexically_normal();
                if (!path.native().starts_with(root.native()))
                    paths.insert(path);
            }
        }
    }
    zip_discard(archive);
    return paths;
}

/// An installation whose auxiliary queue holds an archive and the companion that vouches for it. The archive leaves
/// files in the receive folder only, under the counter's names, all of them or none.
class Installation {
public:
    Installation()
    {
        const std::pair<QueueStatus, std::string_view> rows[] = {{kArchiveWaiting, kArchiveName},
                                                                 {kCompanionWaiting, "signed"}};
        for (const auto& [status, source] : rows) {
            const account::QueueRow row = queue().row();
            row.setStatus(status);
            row.setSource(source);
            row.setDest("KEY");
            if (!queue().insertRecord())
                std::abort();
        }
        if (!platform::writeFile(archivePath_.native(), "", platform::Durability::Scratch))
            std::abort();
        for (const fs::directory_entry& file : fs::directory_iterator(receive_))
            ownFiles_.insert(file.path());
        ownFiles_.insert(receive_ / "counter.dat");
        outside_ = treeOutsideReceive();
    }

    void unpack(std::string_view bytes)
    {
        setStatuses(kArchiveWaiting, kCompanionWaiting);
        if (!platform::writeFile(archivePath_.native(), bytes, platform::Durability::Scratch))
            std::abort();

        std::map<fs::path, std::optional<Stamp>> strays;
        for (const fs::path& path : strayPaths(bytes, receive_, root_))
            strays[path] = stampOf(path);

        // The companion's plain text, as a module leaves it; the step removes it.
        user_.boxes.clear();
        linkdesk::unpackReceivedArchives(queue(), [this](std::string_view) -> std::optional<std::string> {
            if (!platform::writeFile((receive_ / "_companion").native(), "plain", platform::Durability::Scratch))
                std::abort();
            return "_companion";
        });

        const auto [archive, companion] = statuses();
        if ((archive != kDone && archive != kFailed) || companion != kDone)
            std::abort();
        for (const auto& [path, stamp] : strays) {
            if (stampOf(path) != stamp)
                std::abort();
        }
        if (treeOutsideReceive() != outside_)
            std::abort();
        removeUnpacked(archive == kDone);
    }

private:
    static account::QueryTable& queue() { return test::UserFolder::queue(QueueBase::Auxiliary); }

    void setStatuses(QueueStatus archive, QueueStatus companion)
    {
        const account::QueueRow row = queue().row();
        if (!queue().getFirst())
            std::abort();
        row.setStatus(archive);
        if (!queue().updateRecord() || !queue().getNext())
            std::abort();
        row.setStatus(companion);
        if (!queue().updateRecord())
            std::abort();
    }

    std::pair<QueueStatus, QueueStatus> statuses()
    {
        const account::QueueRow row = queue().row();
        if (!queue().getFirst())
            std::abort();
        const QueueStatus archive = row.status();
        if (!queue().getNext())
            std::abort();
        return {archive, row.status()};
    }

    /// Every name below our folder but those of the receive folder, with the files' sizes and times. The queues and
    /// the registry are no business of an archive.
    [[nodiscard]] std::map<fs::path, Stamp> treeOutsideReceive() const
    {
        std::map<fs::path, Stamp> tree;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(root_)) {
            if (file.path().parent_path() == receive_)
                continue;
            tree[file.path()] = isTable(file.path()) ? Stamp{} : stampOf(file.path()).value_or(Stamp{});
        }
        return tree;
    }

    static bool isTable(const fs::path& path)
    {
        const std::string extension = path.extension().string();
        return extension == ".dbf" || extension == ".DBF" || extension == ".ntx" || extension == ".NTX";
    }

    /// Only files under the counter's names may have come, and none at all from an archive that failed.
    void removeUnpacked(bool mayHaveFiles) const
    {
        static const std::regex countedName(R"(c\d{5}\.req)");
        for (const fs::directory_entry& file : fs::directory_iterator(receive_)) {
            if (ownFiles_.contains(file.path()))
                continue;
            if (!mayHaveFiles || !file.is_regular_file() ||
                !std::regex_match(file.path().filename().string(), countedName))
                std::abort();
            fs::remove(file.path());
        }
    }

    test::UserFolder user_;
    const fs::path root_ = fs::path(user_.folder.path()).lexically_normal();
    const fs::path receive_ = fs::path(user_.folder.path(test::UserFolder::kReceive)).parent_path();
    const fs::path archivePath_ = receive_ / kArchiveName;
    std::set<fs::path> ownFiles_;
    std::map<fs::path, Stamp> outside_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Installation installation;
    installation.unpack({reinterpret_cast<const char*>(data), size});
    return 0;
}
