/*
 * Logs the file calls made in a folder and works out from them what a power cut at any point
 * leaves on disk. A FileCallLog turns watched events into entries with names relative to the
 * folder; bytes() and fromBytes() carry them as flat text through the memory of a SharedLog.
 * PowerCuts reads the folder before the run, and leave() replays the first entries on a model in
 * memory, then writes out the files that survive. atEachPowerCut() drives this for each kind of
 * cut and each point, and needs the folder let go of before it is read or rebuilt.
 */
#include "platform/records/tests/power_cuts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <sys/mman.h>

namespace records::test {
namespace {

// Linux puts this after the path of an open file whose name was deleted, when the path is read
// through /proc. nameIn() takes it off so that such a file keeps its name.
constexpr std::string_view kGone = " (deleted)";

// Resolves links and drops a trailing slash: "/tmp/x/" has no file name, so its parent "/tmp/x" is
// taken. The result is compared as text with the paths of events, so one spelling is needed.
std::string canonicalFolder(const std::string& folder)
{
    std::filesystem::path path = std::filesystem::weakly_canonical(folder).lexically_normal();
    return (path.has_filename() ? path : path.parent_path()).string();
}

/// The name of a path below the folder, as "SUB/NAME" in a folder of it, at any depth; empty for one elsewhere.
std::string nameIn(const std::string& folder, std::string path)
{
    if (path.ends_with(kGone))
        path.resize(path.size() - kGone.size());
    // Works on the text alone, since a deleted or renamed file can no longer be looked up on disk.
    const std::filesystem::path whole = std::filesystem::path(path).lexically_normal();
    const std::filesystem::path relative = whole.lexically_relative(folder);
    // For the folder "/t/x", "/t/x/A/ONE.DAT" gives "A/ONE.DAT", while "/t/y" gives "../y" and is
    // refused. The folder itself comes out as "." and is refused too, so a caller has to test for
    // it separately.
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return {};
    return relative.string();
}

/// The folder of a name as nameIn() gives it: empty for the folder itself.
std::string folderOfName(const std::string& name)
{
    // "A/ONE.DAT" gives "A", and "ONE.DAT" gives an empty string.
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// Writes eight bytes, lowest first: 258 becomes 2, 1 and six zeros. Reader::number() relies on
// this width and order.
void putNumber(std::string& into, std::uint64_t value)
{
    for (int byte = 0; byte < 8; ++byte, value >>= 8)
        into.push_back(static_cast<char>(value & 0xFF));
}

// The length goes first, so the text may hold any bytes, zeros included, without an end mark.
void putText(std::string& into, const std::string& text)
{
    putNumber(into, text.size());
    into += text;
}

// Takes back what putNumber() and putText() wrote. Nothing in the bytes tells a number from a
// text, so the calls must come in the order of the writing.
class Reader {
public:
    explicit Reader(std::string bytes) : bytes_(std::move(bytes)) {}
    [[nodiscard]] bool done() const { return at_ >= bytes_.size(); }
    std::uint64_t number()
    {
        std::uint64_t value = 0;
        // Starts at the highest byte, so at() throws straight away when fewer than eight bytes are
        // left.
        for (int byte = 7; byte >= 0; --byte)
            value = value << 8 | static_cast<unsigned char>(bytes_.at(at_ + static_cast<std::size_t>(byte)));
        at_ += 8;
        return value;
    }
    std::string text()
    {
        const std::size_t size = number();
        std::string text = bytes_.substr(at_, size);
        at_ += size;
        return text;
    }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

// A file that cannot be opened reads as empty, with no error.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A file's bytes, as the disk has them and as the process sees them.
/// A write or a cut of a file, not yet synced.
struct Change {
    // Where a write starts; for a cut, the new length of the file.
    std::int64_t offset = 0;
    std::string bytes;
    bool cut = false;  ///< To the offset.
};

void applyChange(const Change& change, std::string& bytes)
{
    const auto offset = static_cast<std::size_t>(change.offset);
    if (change.cut) {
        // A cut can lengthen a file as well; the added bytes are zeros.
        bytes.resize(offset);
        return;
    }
    // A write past the end fills the gap with zeros: "X" at offset 4 of a file holding "ab" gives
    // "ab", two zeros and "X". This also happens when withSome() leaves out the earlier write that
    // had filled the gap.
    if (bytes.size() < offset + change.bytes.size())
        bytes.resize(offset + change.bytes.size(), '\0');
    bytes.replace(offset, change.bytes.size(), change.bytes);
}

// One file in the replay, apart from its names. `seen` always equals `synced` with all of
// `unsynced` applied in order; change() and sync() keep it so.
struct Content {
    std::string synced;
    std::string seen;
    std::vector<Change> unsynced;

    void change(Change made)
    {
        // Applied before the move below, which empties `made`.
        applyChange(made, seen);
        unsynced.push_back(std::move(made));
    }
    void sync()
    {
        synced = seen;
        unsynced.clear();
    }
    /// The synced bytes with the unsynced changes from `first` to `last`.
    [[nodiscard]] std::string withSome(std::size_t first, std::size_t last) const
    {
        std::string bytes = synced;
        for (std::size_t index = first; index < last && index < unsynced.size(); ++index)
            applyChange(unsynced[index], bytes);
        return bytes;
    }
};

}  // namespace

FileCallLog::FileCallLog(const std::string& folder) : folder_(canonicalFolder(folder))
{
    // The callback holds `this`, so the log must stay at its place in memory while it watches.
    watch_.emplace([this](const ::test::FileEvent& event, long result) {
        // A failed call is left out, as the replay takes each entry as something that happened.
        if (result < 0)
            return;
        std::filesystem::path synced = std::filesystem::path(event.path).lexically_normal();
        if (!synced.has_filename())
            synced = synced.parent_path();
        // nameIn() gives an empty name both for the folder itself and for a path elsewhere. This
        // flag tells the two apart, so that a sync of the folder is logged and a foreign call is
        // not.
        const bool ofItself = event.ofFolder && synced.string() == folder_;
        const std::string name = !event.ofFolder ? nameIn(folder_, event.path)
                                 : ofItself      ? std::string()
                                                 : nameIn(folder_, synced.string());
        const bool here = ofItself || !name.empty();
        if (!here)
            return;
        Entry entry{.call = event.call,
                    .name = name,
                    .target = event.target.empty() ? std::string() : nameIn(folder_, event.target),
                    .offset = event.offset,
                    .bytes = std::string(event.bytes),
                    .ofFolder = event.ofFolder};
        // A write can be replayed only if its offset is known and as many bytes were seen as the
        // call reports written. With 4096 reported and no bytes seen, the entry is not whole and
        // leave() refuses it.
        entry.whole = event.call != ::test::FileCall::Write ||
                      (event.offset >= 0 && static_cast<long>(event.bytes.size()) == result);
        entries_.push_back(std::move(entry));
    });
}

void FileCallLog::stop()
{
    // Ends the watch but keeps the entries, which bytes() and entries() still give.
    watch_.reset();
}

// Writes six fields for each entry, in the order in which fromBytes() reads them; a new field has
// to be added to both. The two flags share a number: 1 for ofFolder, 2 for whole, 3 for both.
std::string FileCallLog::bytes() const
{
    std::string bytes;
    for (const Entry& entry : entries_) {
        putNumber(bytes, static_cast<std::uint64_t>(entry.call));
        putText(bytes, entry.name);
        putText(bytes, entry.target);
        putNumber(bytes, static_cast<std::uint64_t>(entry.offset));
        putText(bytes, entry.bytes);
        putNumber(bytes, (entry.ofFolder ? 1U : 0U) | (entry.whole ? 2U : 0U));
    }
    return bytes;
}

std::vector<FileCallLog::Entry> FileCallLog::fromBytes(std::string bytes)
{
    Reader reader(std::move(bytes));
    std::vector<Entry> entries;
    while (!reader.done()) {
        Entry entry;
        entry.call = static_cast<::test::FileCall>(reader.number());
        entry.name = reader.text();
        entry.target = reader.text();
        // An offset of -1 was written as the highest unsigned number and turns back into -1 here.
        entry.offset = static_cast<std::int64_t>(reader.number());
        entry.bytes = reader.text();
        const std::uint64_t flags = reader.number();
        entry.ofFolder = (flags & 1U) != 0;
        entry.whole = (flags & 2U) != 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}

PowerCuts::PowerCuts(const std::string& folder)
{
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = item.path().lexically_relative(folder).string();
        if (item.is_regular_file())
            start_[name] = readFile(item.path());
        else if (item.is_directory())
            folders_.push_back(name);
    }
}

// Replays the calls on two maps of names: the names as the process sees them and the names as the
// disk has them. Both point to the same Content, so a file synced under a new name has its synced
// bytes under the old one too, if only that name lasted. It writes over files but removes none, so
// `into` must be empty.
bool PowerCuts::leave(std::size_t calls, CutLeaves leaves, const std::string& into) const
{
    // A name stands for a file, which a later name may stand for as well (a rename) or no name at all (a deletion).
    using File = std::shared_ptr<Content>;
    std::map<std::string, File> seenNames;
    for (const auto& [name, bytes] : start_)
        seenNames[name] = std::make_shared<Content>(Content{bytes, bytes});
    // Copies the pointers, not the contents.
    std::map<std::string, File> syncedNames = seenNames;

    for (std::size_t index = 0; index < calls && index < log_.size(); ++index) {
        const FileCallLog::Entry& entry = log_[index];
        // Gives up before anything is written to `into`.
        if (!entry.whole)
            return false;
        using ::test::FileCall;
        switch (entry.call) {
        case FileCall::Write: {
            // Making a file has no entry of its own, so the first write to an unknown name makes
            // it. Its synced bytes start empty: if only the name reaches the disk, an empty file
            // is left.
            File& file = seenNames[entry.name];
            if (!file)
                file = std::make_shared<Content>();
            file->change({.offset = entry.offset, .bytes = entry.bytes});
            break;
        }
        case FileCall::Truncate:
            if (const auto found = seenNames.find(entry.name); found != seenNames.end())
                found->second->change({.offset = entry.offset, .cut = true});
            break;
        case FileCall::Sync:
            if (entry.ofFolder) {
                // The folder's own names only.
                std::erase_if(syncedNames, [&](const auto& named) { return folderOfName(named.first) == entry.name; });
                for (const auto& named : seenNames) {
                    if (folderOfName(named.first) == entry.name)
                        syncedNames.insert(named);
                }
            } else if (const auto found = seenNames.find(entry.name); found != seenNames.end())
                found->second->sync();
            break;
        case FileCall::Delete:
            // The disk still has the name until its folder is synced, so a cut before that brings
            // the file back.
            seenNames.erase(entry.name);
            break;
        case FileCall::Rename:
            if (const auto found = seenNames.find(entry.name); found != seenNames.end()) {
                // Keeps hold of the file, as the erase makes `found` invalid. A file already under
                // the target name loses that name.
                const File file = found->second;
                seenNames.erase(found);
                seenNames[entry.target] = file;
            }
            break;
        case FileCall::Copy:
            // The entry does not carry the copied bytes, so what is left cannot be told.
            return false;
        }
    }

    // The folders that were there before the run stay; the run's own come with their files.
    for (const std::string& folder : folders_)
        std::filesystem::create_directories(std::filesystem::path(into) / folder);
    // Names and bytes are chosen apart: this picks the names, and the loop picks the bytes, which
    // for UnsyncedNames are the synced ones.
    const auto& names = leaves == CutLeaves::UnsyncedNames ? seenNames : syncedNames;
    for (const auto& [name, file] : names) {
        // Rounded up: of 3 unsynced changes the earlier half has 2 and the later 1. A single
        // change belongs to the earlier half, so the later one leaves just the synced bytes.
        const std::size_t half = (file->unsynced.size() + 1) / 2;
        const std::string bytes = leaves == CutLeaves::UnsyncedBytes          ? file->seen
                                  : leaves == CutLeaves::EarlierUnsyncedBytes ? file->withSome(0, half)
                                  : leaves == CutLeaves::LaterUnsyncedBytes
                                      ? file->withSome(half, file->unsynced.size())
                                      : file->synced;
        const std::filesystem::path path = std::filesystem::path(into) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path.string(), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return true;
}

namespace {

// 64 MiB, or 67,108,864 bytes, with the length word at the front counted in.
constexpr std::size_t kLogCapacity = 64 << 20;

}  // namespace

// Shared only with processes forked after this. A new mapping is all zeros, so entries() gives an
// empty log until keep() has run.
SharedLog::SharedLog() : memory_(mmap(nullptr, kLogCapacity, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
{
    if (memory_ == MAP_FAILED)
        throw std::runtime_error("no shared memory for the log");
}

SharedLog::~SharedLog()
{
    munmap(memory_, kLogCapacity);
}

// Replaces the log kept before. The length goes in front of the bytes, and nothing here locks, so
// entries() should be called once the writer is done.
bool SharedLog::keep(const FileCallLog& log)
{
    const std::string bytes = log.bytes();
    if (bytes.size() + sizeof(std::size_t) > kLogCapacity)
        return false;
    std::memcpy(static_cast<char*>(memory_) + sizeof(std::size_t), bytes.data(), bytes.size());
    *static_cast<std::size_t*>(memory_) = bytes.size();
    return true;
}

std::vector<FileCallLog::Entry> SharedLog::entries() const
{
    const char* at = static_cast<const char*>(memory_);
    return FileCallLog::fromBytes(std::string(at + sizeof(std::size_t), *static_cast<const std::size_t*>(memory_)));
}

std::size_t atEachPowerCut(const std::string& folder, const std::function<void()>& letGo,
                           const std::function<void()>& step,
                           const std::function<void(const std::string& where)>& check)
{
    // Open files are closed first, so that closing them is neither missing from the starting state
    // nor logged as part of the step.
    letGo();
    PowerCuts cuts(folder);
    {
        FileCallLog log(folder);
        step();
        log.stop();
        cuts.follow(log.entries());
    }
    return atEachPowerCut(cuts, folder, letGo, check);
}

std::size_t atEachPowerCut(const PowerCuts& cuts, const std::string& folder, const std::function<void()>& letGo,
                           const std::function<void(const std::string& where)>& check)
{
    for (const CutLeaves leaves : kEveryCut) {
        for (std::size_t point = 0; point <= cuts.points(); ++point) {
            const std::string where = "a cut that leaves " + std::to_string(static_cast<int>(leaves)) + " after call " +
                                      std::to_string(point) + " of " + std::to_string(cuts.points());
            // Comes before the removal, so that the process does not go on holding files that are
            // about to be replaced.
            letGo();
            for (const auto& item : std::filesystem::directory_iterator(folder))
                std::filesystem::remove_all(item.path());
            if (!cuts.leave(point, leaves, folder)) {
                ADD_FAILURE() << where << ": the log does not say what it leaves";
                return cuts.points();
            }
            check(where);
            // A fatal assertion in `check` only returns from `check`, so the loop has to look for
            // it and stop.
            if (testing::Test::HasFatalFailure())
                return cuts.points();
        }
    }
    return cuts.points();
}

}  // namespace records::test
