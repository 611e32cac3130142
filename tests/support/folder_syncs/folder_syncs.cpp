/*
 * Collects pairs of folder and name from successful folder syncs in one process-wide record.
 * Constructing a FolderSyncs clears the record and turns it on, the watch's callback fills it,
 * saw() looks a pair up, and the destructor turns it off. Each of them takes the record's lock.
 */
#include "tests/support/folder_syncs/folder_syncs.h"

#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace test {
namespace {

struct Seen {
    std::mutex lock;
    bool recording = false;
    std::set<std::pair<std::string, std::string>> names;  ///< folder, name
};

Seen& seen()
{
    static Seen instance;
    return instance;
}

// Gives one spelling to a folder reached by different paths, so that pairs noted and pairs asked
// for compare equal.
std::string realFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::weakly_canonical(folder, error).string();
}

void noteFolder(const FileEvent& event, long result)
{
    if (event.call != FileCall::Sync || !event.ofFolder || result != 0)
        return;
    const std::filesystem::path folder = event.path;
    std::error_code error;
    Seen& record = seen();
    const std::lock_guard hold(record.lock);
    if (!record.recording)
        return;
    // With the error code, a folder that cannot be opened adds no names instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        record.names.emplace(realFolder(folder), entry.path().filename().string());
}

}  // namespace

FolderSyncs::FolderSyncs() : watch_(noteFolder)
{
    const std::lock_guard hold(seen().lock);
    seen().recording = true;
    seen().names.clear();
}

FolderSyncs::~FolderSyncs()
{
    const std::lock_guard hold(seen().lock);
    seen().recording = false;
}

bool FolderSyncs::saw(const std::filesystem::path& folder, std::string_view name) const
{
    const std::lock_guard hold(seen().lock);
    return seen().names.contains(std::pair(realFolder(folder), std::string(name)));
}

}  // namespace test
