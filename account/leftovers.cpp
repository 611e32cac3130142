#include "account/leftovers.h"

#include "account/auxiliary_bases.h"
#include "account/query_table.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"

#include <functional>
#include <unordered_set>

namespace account {
namespace {

constexpr std::string_view kDataFolder = "DATA\\";
constexpr std::string_view kUsersFolder = "DATA\\USERS\\";
/// The counter by which a folder draws the names of its documents (kernel/data/io/unique_name.h).
constexpr std::string_view kNameCounter = "counter.dat";
constexpr std::array kArchiveSides = {QueueBase::OutgoingArchive, QueueBase::IncomingArchive};

/// Folded, as the resolver finds files.
using Names = std::unordered_set<std::string>;

/// False when a base is there but cannot be read: then no file of it can be known to be unnamed.
bool addNamesOfBase(std::string_view folder, std::string_view fileName, Names& names)
{
    if (!platform::isFile(core::checkPath(folder) + std::string(fileName)))
        return true;
    QueryTable table(fileName, core::checkPath(folder));
    if (!table.isOpened())
        return false;
    const QueueRow row = table.row();
    for (bool found = table.getFirst(); found; found = table.getNext()) {
        for (const std::string& name : {row.source(), row.dest()}) {
            if (!name.empty())
                names.insert(platform::foldedName(name));
        }
    }
    return true;
}

struct Named {
    Names names;
    std::vector<std::string> ownArchives;
    bool complete = true;
};

/// Every user's queues and archives, for users may share exchange folders.
Named namedFiles()
{
    Named named;
    for (const platform::FileInfo& user : platform::listFolder(remakePath(kUsersFolder))) {
        if (!user.isFolder)
            continue;
        const std::string folder = remakePath(kUsersFolder) + user.name + '\\';
        const bool isOwn = platform::isSameFile(folder, getUserPath());
        for (int number = 0; !getQName(QueueBase{number}).empty(); ++number)
            named.complete = addNamesOfBase(folder, getQName(QueueBase{number}), named.names) && named.complete;
        for (const std::string& archive : archiveFoldersOf(folder)) {
            for (const QueueBase side : kArchiveSides)
                named.complete = addNamesOfBase(archive, getQName(side), named.names) && named.complete;
            if (isOwn)
                named.ownArchives.push_back(archive);
        }
    }
    return named;
}

bool mayGo(const std::string& path, const platform::FileInfo& file, std::time_t startedAt)
{
    return !file.isFolder && file.modified < startedAt && !platform::isHeldOpen(path);
}

int sweep(const std::string& folder, const std::vector<platform::FileInfo>& files, std::time_t startedAt,
          const std::function<bool(const std::string&)>& isLeftover)
{
    int removed = 0;
    for (const platform::FileInfo& file : files) {
        const std::string path = folder + file.name;
        if (isLeftover(file.name) && mayGo(path, file, startedAt) && platform::removeFile(path))
            ++removed;
    }
    return removed;
}

/// The working receive folder also holds the files that the bank's archives were unpacked into, which no row names
/// and which the user takes from there. Only what decoding leaves goes from it: a decoded copy, whose name is its
/// coded file's behind "_", and the scratch files of a module's run.
bool isDecodingLeftover(std::string_view folded)
{
    return folded.starts_with('_') || folded.ends_with(".tmp") || folded.find(".$") != std::string_view::npos;
}

int sweepDrafts(std::string_view folder, std::time_t startedAt)
{
    if (folder.empty())
        return 0;
    const std::string prefix = core::checkPath(folder);
    std::vector<platform::FileInfo> drafts;
    for (const std::string& name : platform::draftsIn(prefix)) {
        if (auto info = platform::fileInfo(prefix + name))
            drafts.push_back(std::move(*info));
    }
    return sweep(prefix, drafts, startedAt, [](const auto&) { return true; });
}

}  // namespace

int sweepLeftovers(std::time_t startedAt)
{
    const Named named = namedFiles();
    std::vector<std::string> folders{getSendPath(), getRecievePath()};
    for (const std::string& archive : named.ownArchives) {
        folders.push_back(archive + "SEND\\");
        folders.push_back(archive + "RECEIVE\\");
    }
    int removed = sweepDrafts(remakePath(kDataFolder), startedAt) + sweepDrafts(getUserPath(), startedAt);
    for (const std::string& folder : folders) {
        removed += sweepDrafts(folder, startedAt);
        if (folder.empty() || !named.complete)
            continue;
        const std::string prefix = core::checkPath(folder);
        const bool holdsUnpacked = folder == getRecievePath();
        removed += sweep(prefix, platform::listFolder(prefix), startedAt, [&](const std::string& name) {
            const std::string folded = platform::foldedName(name);
            return folded != kNameCounter && !named.names.contains(folded) &&
                   (!holdsUnpacked || isDecodingLeftover(folded));
        });
    }
    return removed;
}

}  // namespace account
