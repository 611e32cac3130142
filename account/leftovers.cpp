#include "account/leftovers.h"

#include "account/auxiliary_bases.h"
#include "account/query_table.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/text/text.h"
#include "platform/certs/carrier_change.h"
#include "platform/os/encoding.h"
#include "platform/os/file.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/random.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <regex>
#include <set>

namespace account {
namespace {

constexpr std::string_view kDataFolder = "DATA\\";
constexpr std::string_view kUsersFolder = "DATA\\USERS\\";
constexpr std::string_view kMoveNotes = "*.mov";
constexpr std::array kArchiveSides = {QueueBase::OutgoingArchive, QueueBase::IncomingArchive};
/// Readings of the bases that may differ from the one before, while other workstations move documents, before the
/// sweep gives up for this start.
constexpr int kReadings = 5;

/// A key carrier's drafts and its change note, which only the carrier's own settling may remove: one of them may
/// be the committed half of a password change.
constexpr std::array kCarrierDrafts = {std::string_view(".~draft-change"), std::string_view(".~draft-key-")};
/// What shows a key carrier's folder.
constexpr std::array kCarrierFiles = {std::string_view("carrier.dat"), std::string_view("key*.pem")};

/// Folded, as the resolver finds files.
using Names = std::set<std::string>;

/// The files that the queues' own naming makes, folded: a document of the folder's counter (kernel/data/io/
/// unique_name.h), a scratch file of eight digits, what a module derives from either, and a signed copy of the
/// signing's names (crypto/providers/shared/row_files.h).
bool isQueueOwn(const std::string& folded)
{
    static const std::regex own(
        R"(_?(c\d{5}\.req|\d{8}\.[a-z0-9]{1,3})|(c\d{5}|\d{8})\.\$[a-z0-9]{1,2}|_\d{7}(\.\w{1,3})?)");
    return std::regex_match(folded, own);
}

/// False when a base is there but cannot be read to its end: then no file of it can be known to be unnamed.
bool addNamesOfBase(std::string_view folder, std::string_view fileName, Names& names, Names& sources)
{
    if (!platform::isFile(core::checkPath(folder) + std::string(fileName)))
        return true;
    QueryTable table(fileName, core::checkPath(folder));
    if (!table.isOpened())
        return false;
    const QueueRow row = table.row();
    bool found = table.getFirst();
    for (; found; found = table.getNext()) {
        if (const std::string source = row.source(); !source.empty()) {
            names.insert(platform::foldedName(source));
            sources.insert(platform::foldedName(source));
        }
        if (const std::string dest = row.dest(); !dest.empty())
            names.insert(platform::foldedName(dest));
    }
    // A walk that a failing read or a damaged record stops before the end says nothing of the rows after it.
    return table.status() == core::TableStatus::EndOfTable;
}

/// What a file holds, as its size and a digest of its bytes; a file that is not there holds nothing, of size -1.
struct Content {
    std::int64_t size = -1;
    std::uint64_t digest = 0;

    bool operator==(const Content&) const = default;
};

struct Named {
    Names names;
    Names sources;  ///< the SOURCE of some row
    bool complete = true;
    /// Every base file that the reading read, the archives' registers among them, and what each held, read whole
    /// before the rows were; nothing for one that could not be read.
    std::vector<std::pair<std::string, std::optional<Content>>> bases;
};

std::vector<std::string> userFolders()
{
    std::vector<std::string> folders;
    for (const platform::FileInfo& user : platform::listFolder(remakePath(kUsersFolder)))
        if (user.isFolder)
            folders.push_back(remakePath(kUsersFolder) + user.name + '\\');
    return folders;
}

/// A move between bases is under way, or a crash left it for the next open of the queues to settle.
bool movesPending(const std::vector<std::string>& users)
{
    return std::ranges::any_of(users,
                               [](const std::string& user) { return !platform::listFolder(user, kMoveNotes).empty(); });
}

/// Read in pieces, so that a base of a hundred thousand rows is never in memory whole.
std::optional<Content> contentOf(const std::string& path)
{
    if (!platform::isFile(path))
        return Content();
    const auto file = platform::File::open(path);
    if (!file)
        return std::nullopt;
    // FNV-1a, 64 bits: a base that changed while it was read is told by its bytes, not by its time stamp, which a
    // shared disk may keep to the second.
    constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    Content content{.size = 0, .digest = kOffsetBasis};
    std::string piece(std::size_t{64} * 1024, '\0');
    for (;;) {
        const auto read = file->readAt(content.size, piece);
        if (!read)
            return std::nullopt;
        for (std::size_t i = 0; i < *read; ++i)
            content.digest = (content.digest ^ static_cast<unsigned char>(piece[i])) * kPrime;
        content.size += static_cast<std::int64_t>(*read);
        if (*read < piece.size())
            return content;
    }
}

/// One reading of every user's queues and archives, for users may share exchange folders.
Named readBases(const std::vector<std::string>& users)
{
    Named named;
    const auto add = [&](std::string_view folder, std::string_view fileName) {
        const std::string path = core::checkPath(folder) + std::string(fileName);
        named.bases.emplace_back(path, contentOf(path));
        named.complete = named.bases.back().second && named.complete;
        named.complete = addNamesOfBase(folder, fileName, named.names, named.sources) && named.complete;
    };
    for (const std::string& folder : users) {
        for (int number = 0; !getQName(QueueBase{number}).empty(); ++number)
            add(folder, getQName(QueueBase{number}));
        // The register of the archives, which names the bases of their folders.
        const std::string registerPath = folder + std::string(getArchFile());
        named.bases.emplace_back(registerPath, contentOf(registerPath));
        const bool registerRead = named.bases.back().second.has_value();
        bool whole = true;
        for (const std::string& archive : archiveFoldersOf(folder, whole))
            for (const QueueBase side : kArchiveSides)
                add(archive, getQName(side));
        named.complete = named.complete && whole && registerRead;
    }
    return named;
}

/// Whether no base changed while the reading read them: each holds what it held before its rows were read, so the
/// reading saw every base as it was at one moment. A move inserts its new row before it deletes the old one, so at
/// any moment its document is named in one base or in both; read one base after another while it moves, it could be
/// named in neither.
bool readAtOneMoment(const Named& reading)
{
    return std::ranges::all_of(reading.bases, [](const auto& base) { return contentOf(base.first) == base.second; });
}

/// What every base names at one moment: a reading during which no base changed, with no move note before or after
/// it.
Named namedFiles(const std::vector<std::string>& users)
{
    for (int reading = 0; reading < kReadings; ++reading) {
        if (movesPending(users))
            return {.complete = false};
        Named named = readBases(users);
        if (!named.complete)
            return named;
        if (readAtOneMoment(named))
            return movesPending(users) ? Named{.complete = false} : named;
    }
    return {.complete = false};
}

/// The time of the folder's own clock, which stamps its files: the server's on a shared disk. Nothing when no file
/// can be made there.
std::optional<std::time_t> folderClock(const std::string& prefix)
{
    std::string probe = prefix + std::string(platform::kDraftPrefix) + "clock-";
    for (const unsigned char byte : platform::randomBytes(6))
        probe += std::to_string(byte % 10);
    if (!platform::writeNewFile(probe, {}))
        return std::nullopt;
    const auto info = platform::fileInfo(probe);
    platform::removeFile(probe);
    return info ? std::optional(info->modified) : std::nullopt;
}

/// A folder's files as they were before the bases were read, and the moment before which they may go.
struct Listing {
    std::string prefix;
    std::vector<platform::FileInfo> files;
    std::time_t before = 0;
};

std::optional<Listing> listOld(std::string_view folder, std::chrono::seconds age, std::vector<platform::FileInfo> files)
{
    const std::string prefix = core::checkPath(folder);
    const auto now = folderClock(prefix);
    if (!now)
        return std::nullopt;
    return Listing{prefix, std::move(files), *now - static_cast<std::time_t>(age.count())};
}

int sweep(const Listing& listing, const std::function<bool(const std::string&)>& isLeftover)
{
    int removed = 0;
    for (const platform::FileInfo& file : listing.files) {
        const std::string path = listing.prefix + file.name;
        if (!file.isFolder && file.modified < listing.before && isLeftover(file.name) && !platform::isHeldOpen(path) &&
            platform::removeFile(path))
            ++removed;
    }
    return removed;
}

bool isCarrierFolder(const std::string& prefix)
{
    return std::ranges::any_of(kCarrierFiles,
                               [&](std::string_view mask) { return !platform::listFolder(prefix, mask).empty(); });
}

bool isCarrierDraft(std::string_view name)
{
    return std::ranges::any_of(kCarrierDrafts, [&](std::string_view prefix) { return name.starts_with(prefix); });
}

int sweepDrafts(std::string_view folder, std::chrono::seconds age)
{
    if (folder.empty())
        return 0;
    const std::string prefix = core::checkPath(folder);
    if (isCarrierFolder(prefix))
        return 0;
    std::vector<platform::FileInfo> drafts;
    for (const std::string& name : platform::draftsIn(prefix)) {
        if (isCarrierDraft(name))
            continue;
        if (auto info = platform::fileInfo(prefix + name))
            drafts.push_back(std::move(*info));
    }
    const auto listing = listOld(folder, age, std::move(drafts));
    return listing ? sweep(*listing, [](const auto&) { return true; }) : 0;
}

/// The files that the letters of the listing name in their headers ("#NAME KIND"), folded, for the letters that a
/// row names as its SOURCE: the certificate requests of a registration or a key change stay beside their letter.
Names attachmentsOfLetters(const Listing& listing, const Names& sources)
{
    constexpr std::size_t kHeaderBytes = 16 * 1024;
    Names attached;
    for (const platform::FileInfo& file : listing.files) {
        if (file.isFolder || !sources.contains(platform::foldedName(file.name)))
            continue;
        const auto letter = platform::File::open(listing.prefix + file.name);
        std::string header(kHeaderBytes, '\0');
        const auto read = letter ? letter->readAt(0, header) : std::nullopt;
        if (!read || !header.starts_with('@'))
            continue;
        header.resize(*read);
        for (std::size_t begin = 0; begin < header.size();) {
            const std::size_t end = std::min(header.find('\n', begin), header.size());
            std::string_view line = std::string_view(header).substr(begin, end - begin);
            begin = end + 1;
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            if (line.empty() || line.front() == ';' ||
                std::string_view("@*#^").find(line.front()) == std::string_view::npos)
                break;
            // The writers of requests put a blank after the mark.
            const std::size_t name = line.find_first_not_of(' ', 1);
            const std::size_t blank = line.find_last_of(' ');
            if ((line.front() == '#' || line.front() == '^') && name != std::string_view::npos && blank > name)
                attached.insert(platform::foldedName(core::getFileName(line.substr(name, blank - name))));
        }
    }
    return attached;
}

/// The files that answers.log in the user folder holds in doubt, folded: the next session settles those lines by
/// whether the file is still there (docs/formats/transport.md), so the sweep leaves such a file to that session.
Names answersInDoubt()
{
    constexpr std::size_t kLineLength = 32, kNameAt = 19, kNameLength = 12;
    constexpr char kInDoubt = '?';
    Names names;
    const std::string ledger = platform::readFile(getUserPath() + "answers.log").value_or(std::string());
    for (std::string_view rest = ledger; rest.size() >= kLineLength; rest.remove_prefix(kLineLength))
        if (rest.front() == kInDoubt)
            names.insert(platform::foldedName(core::stripRight(rest.substr(kNameAt, kNameLength))));
    return names;
}

/// The answers of the receive folder's notes (leftovers.h) that no row names, and then the notes. A note was listed
/// with its folder before the bases were read, and its row, if any, was written after it: the reading has that row,
/// unless the session is still under way, when the note is new by the folder's clock.
int sweepUnqueuedAnswers(const Listing& receive, const Names& named)
{
    int removed = 0;
    const Names inDoubt = answersInDoubt();
    for (const platform::FileInfo& note : receive.files) {
        if (note.isFolder || !note.name.starts_with(kUnqueuedAnswerNote) || note.modified >= receive.before)
            continue;
        const std::string name = note.name.substr(kUnqueuedAnswerNote.size());
        const std::string answer = receive.prefix + name;
        if (inDoubt.contains(platform::foldedName(name)))
            continue;
        if (!named.contains(platform::foldedName(name)) && platform::exists(answer)) {
            if (platform::isHeldOpen(answer) || !platform::removeFile(answer))
                continue;
            ++removed;
        }
        platform::removeFile(receive.prefix + note.name);
    }
    return removed;
}

}  // namespace

void settleKeyCarriers(std::string_view keySection, std::string_view carrierKey)
{
    constexpr std::string_view kFloppy = "a:";
    std::set<std::string> carriers{std::string(kFloppy)};
    for (const std::string& user : userFolders()) {
        const core::SimpleTask settings = core::readTask(user + "zbr.ini");
        if (!settings.has(keySection))
            continue;
        for (const core::SimpleRecord& signature : settings.section(keySection)) {
            const std::string path = signature.asString(carrierKey);
            if (path.empty())
                continue;
            carriers.insert(remakePath(path));
            carriers.insert(remakePath(platform::WIN2DOS(WinText::fromBytes(path))));
        }
    }
    for (const std::string& carrier : carriers)
        platform::certs::settleCarrierPath(carrier);
}

int sweepLeftovers(std::chrono::seconds age)
{
    struct Exchange {
        std::string folder;
        bool holdsUnpacked = false;
    };
    std::vector<Exchange> folders{{getSendPath()}, {getRecievePath(), true}};
    for (const std::string& archive : archiveFoldersOf(getUserPath())) {
        folders.push_back({archive + "SEND\\"});
        folders.push_back({archive + "RECEIVE\\"});
    }
    std::vector<Listing> listings;
    std::vector<bool> unpacked;
    for (const Exchange& exchange : folders) {
        if (exchange.folder.empty())
            continue;
        // Listed before the bases are read, so that a file written since, with its row, is not in the listing.
        if (auto listing = listOld(exchange.folder, age, platform::listFolder(core::checkPath(exchange.folder)))) {
            listings.push_back(std::move(*listing));
            unpacked.push_back(exchange.holdsUnpacked);
        }
    }

    // A base that could not be read whole may name anything, and a disk that fails its reads is no place to delete
    // on: then nothing goes at all.
    const Named named = namedFiles(userFolders());
    if (!named.complete)
        return 0;
    int removed = sweepDrafts(remakePath(kDataFolder), age) + sweepDrafts(getUserPath(), age);
    for (const Exchange& exchange : folders)
        removed += sweepDrafts(exchange.folder, age);
    for (std::size_t i = 0; i < listings.size(); ++i) {
        std::optional<Names> attached;
        removed += sweep(listings[i], [&](const std::string& name) {
            const std::string folded = platform::foldedName(name);
            if (named.names.contains(folded))
                return false;
            // The working receive folder also holds the files that the bank's archives were unpacked into, which no
            // row names and which the user takes from there: only what decoding leaves of a document that a row
            // names goes from it, its decoded copy behind "_", and the decoding's scratch files.
            if (unpacked[i])
                return (folded.starts_with('_') && named.sources.contains(folded.substr(1))) ||
                       std::regex_match(folded, std::regex(R"(\d{8}\.tmp)"));
            if (!isQueueOwn(folded))
                return false;
            // A certificate request stays beside the letter that carries it, which its row names.
            if (!attached)
                attached = attachmentsOfLetters(listings[i], named.sources);
            return !attached->contains(folded);
        });
        if (unpacked[i])
            removed += sweepUnqueuedAnswers(listings[i], named.names);
    }
    return removed;
}

}  // namespace account
