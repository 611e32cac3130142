#include "account/leftovers.h"

#include "account/auxiliary_bases.h"
#include "account/queue_bases.h"
#include "account/queue_row.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/share.h"
#include "kernel/data/tables/dbase/dbase_header.h"
#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"
#include "platform/certs/carrier_change.h"
#include "platform/os/byte_order.h"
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
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <stop_token>
#include <unordered_set>
#include <utility>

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

/// The columns of a queue's record that name files, and of a record of the register of archives, as a reading
/// takes them.
constexpr std::array<std::string_view, 2> kNameColumns = {column::kSource, column::kDest};
constexpr std::array<std::string_view, 2> kRegisterColumns = {"NUM", "PATH"};
/// A base is read a piece at a time, so that an archive of a hundred thousand rows is never in memory whole, and a
/// sweep that is stopped stops within one piece.
constexpr std::size_t kPieceBytes = 32 * 1024;

/// Folded, as the resolver finds files.
using Names = std::unordered_set<std::string>;

/// A folder that the sweep lists and removes from.
struct Exchange {
    std::string folder;
    bool holdsUnpacked = false;
};

/// Where a sweep looks, taken from the logged-in user on the thread that starts it, so that the sweep asks nothing
/// of the user's state but the installation's folder, which is set once for the run.
struct Places {
    std::string data;
    std::string users;
    std::string user;
    std::vector<Exchange> exchanges;
    bool sharing = false;
};

Places placesOfUser()
{
    Places places{remakePath(kDataFolder),
                  remakePath(kUsersFolder),
                  getUserPath(),
                  {{getSendPath()}, {getRecievePath(), true}},
                  core::getShareMode()};
    for (const std::string& archive : archiveFoldersOf(getUserPath())) {
        places.exchanges.push_back({archive + "SEND\\"});
        places.exchanges.push_back({archive + "RECEIVE\\"});
    }
    return places;
}

/// The files that the queues' own naming makes, folded: a document of the folder's counter (kernel/data/io/
/// unique_name.h), a scratch file of eight digits, what a module derives from either, and a signed copy of the
/// signing's names (crypto/providers/shared/row_files.h).
bool isQueueOwn(const std::string& folded)
{
    static const std::regex own(
        R"(_?(c\d{5}\.req|\d{8}\.[a-z0-9]{1,3})|(c\d{5}|\d{8})\.\$[a-z0-9]{1,2}|_\d{7}(\.\w{1,3})?)");
    return std::regex_match(folded, own);
}

/// What a reading of a base depends on: how many records the base holds, and a digest of their deletion flags and
/// of the columns that the reading takes. A file that is not there holds nothing, -1 records.
struct Content {
    static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;

    std::int64_t records = -1;
    std::uint64_t digest = kOffsetBasis;

    /// FNV-1a, 64 bits: a base that changed while it was read is told by its bytes, not by its time stamp, which a
    /// shared disk may keep to the second.
    void add(std::string_view bytes)
    {
        constexpr std::uint64_t kPrime = 1099511628211ULL;
        for (const char byte : bytes)
            digest = (digest ^ static_cast<unsigned char>(byte)) * kPrime;
    }

    bool operator==(const Content&) const = default;
};

/// Where a column lies in a record, after its deletion flag.
struct Spot {
    std::size_t offset = 0;
    std::size_t length = 0;  ///< 0 for a column that the base lacks
};

/// The texts of `columns` in each live record of a dBASE file, as its table reads them (docs/formats/dbase.md): the
/// records that the file holds whole, and no more than its header counts unless the bases are shared. The texts
/// last until `takeLive` returns. Nothing when the file is there but is no dBASE file, cannot be read to its end, or
/// the sweep was stopped.
std::optional<Content> readBase(const std::string& path, std::span<const std::string_view> columns, bool sharing,
                                const std::stop_token& stop,
                                const std::function<void(std::span<const std::string_view> texts)>& takeLive)
{
    if (!platform::isFile(path))
        return Content();
    const auto file = platform::File::open(path);
    if (!file)
        return std::nullopt;
    std::string bytes(kPieceBytes, '\0');
    std::size_t held = 0;  // bytes read and not yet taken, at the start of `bytes`
    std::int64_t offset = 0;
    bool atEnd = false;
    const auto readPiece = [&] {
        if (bytes.size() - held < kPieceBytes)
            bytes.resize(held + kPieceBytes);
        const auto read = stop.stop_requested()
                              ? std::nullopt
                              : file->readAt(offset, std::span<char>(bytes.data() + held, kPieceBytes));
        if (read) {
            offset += static_cast<std::int64_t>(*read);
            held += *read;
            atEnd = *read < kPieceBytes;
        }
        return read.has_value();
    };
    const auto readUpTo = [&](std::size_t size) {
        while (held < size && !atEnd)
            if (!readPiece())
                return false;
        return held >= size;
    };
    const auto drop = [&](std::size_t taken) {
        std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(taken), bytes.begin() + static_cast<std::ptrdiff_t>(held),
                  bytes.begin());
        held -= taken;
    };

    if (!readUpTo(core::DbaseHeader::kFixedSize))
        return std::nullopt;
    const auto headerLength = static_cast<std::size_t>(core::DbaseHeader::lengthOf(bytes));
    const auto header = readUpTo(headerLength)
                            ? core::DbaseHeader::parse(std::string_view(bytes).substr(0, headerLength))
                            : std::nullopt;
    if (!header)
        return std::nullopt;
    const std::int64_t counted =
        sharing ? std::numeric_limits<std::int64_t>::max()
                : platform::getLittleEndian(bytes, core::DbaseHeader::kCountOffset, core::DbaseHeader::kCountSize);
    std::vector<Spot> spots(columns.size());
    std::size_t columnOffset = 1;
    for (const core::DbaseColumn& column : header->columns) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (spots[i].length == 0 && platform::foldedName(column.name) == platform::foldedName(columns[i]))
                spots[i] = {columnOffset, static_cast<std::size_t>(column.length)};
        columnOffset += static_cast<std::size_t>(column.length);
    }
    drop(headerLength);

    const auto recordLength = static_cast<std::size_t>(header->recordLength);
    Content content{.records = 0};
    std::vector<std::string_view> texts(columns.size());
    for (;;) {
        std::size_t taken = 0;
        for (; taken + recordLength <= held && content.records < counted; taken += recordLength) {
            const std::string_view record = std::string_view(bytes).substr(taken, recordLength);
            const bool live = record.front() != '*';
            content.add(record.substr(0, 1));
            for (std::size_t i = 0; i < spots.size(); ++i) {
                const std::string_view stored = record.substr(spots[i].offset, spots[i].length);
                content.add(stored);
                // As a table gives a character column: up to a zero byte, without the blanks after it.
                const std::string_view text = stored.substr(0, stored.find('\0'));
                texts[i] = text.substr(0, text.find_last_not_of(' ') + 1);
            }
            ++content.records;
            if (live)
                takeLive(texts);
        }
        drop(taken);
        if (atEnd || content.records == counted)
            return content;
        if (!readPiece())
            return std::nullopt;
    }
}

struct Named {
    Names names;    ///< of the files that the sweep asked about, those that some row names
    Names sources;  ///< of those, the SOURCE of some row
    bool complete = true;
    /// Every base file that the reading read, the archives' registers among them, and what each held as it was read;
    /// nothing for one that could not be read.
    struct Base {
        std::string path;
        std::span<const std::string_view> columns;
        std::optional<Content> content;
    };
    std::vector<Base> bases;
};

std::vector<std::string> userFolders(const std::string& users)
{
    std::vector<std::string> folders;
    for (const platform::FileInfo& user : platform::listFolder(users))
        if (user.isFolder)
            folders.push_back(users + user.name + '\\');
    return folders;
}

/// A move between bases is under way, or a crash left it for the next open of the queues to settle.
bool movesPending(const std::vector<std::string>& users)
{
    return std::ranges::any_of(users,
                               [](const std::string& user) { return !platform::listFolder(user, kMoveNotes).empty(); });
}

/// One reading of every user's queues and archives, for users may share exchange folders. Of the names in their
/// rows it keeps those of `asked`, the folded names of the files that the sweep may remove or must look into.
Named readBases(const std::vector<std::string>& users, const Names& asked, bool sharing, const std::stop_token& stop)
{
    Named named;
    const auto read = [&](const std::string& path, std::span<const std::string_view> columns,
                          const std::function<void(std::span<const std::string_view>)>& takeLive) {
        named.bases.push_back({path, columns, readBase(path, columns, sharing, stop, takeLive)});
        named.complete = named.bases.back().content.has_value() && named.complete;
    };
    const auto note = [&](std::string_view name, bool isSource) {
        if (name.empty())
            return;
        std::string folded = platform::foldedName(name);
        if (!asked.contains(folded))
            return;
        if (isSource)
            named.sources.insert(folded);
        named.names.insert(std::move(folded));
    };
    const auto readQueue = [&](std::string_view folder, std::string_view fileName) {
        read(core::checkPath(folder) + std::string(fileName), kNameColumns,
             [&](std::span<const std::string_view> texts) {
                 note(texts[0], true);
                 note(texts[1], false);
             });
    };
    for (const std::string& folder : users) {
        for (int number = 0; !getQName(QueueBase{number}).empty(); ++number)
            readQueue(folder, getQName(QueueBase{number}));
        // The register of the archives, which names the bases of their folders.
        std::vector<std::string> archives;
        read(folder + std::string(getArchFile()), kRegisterColumns, [&](std::span<const std::string_view> texts) {
            const std::string_view path = texts[1];
            if (core::leadingNumber(texts[0]) != 0 && !path.empty() && !path.starts_with('*'))
                archives.push_back(remakePath(core::checkPath(path)));
        });
        for (const std::string& archive : archives)
            for (const QueueBase side : kArchiveSides)
                readQueue(archive, getQName(side));
    }
    return named;
}

/// Whether no base changed while the reading read them: each holds what it held when its rows were read, so the
/// reading saw every base as it was at one moment. A move inserts its new row before it deletes the old one, so at
/// any moment its document is named in one base or in both; read one base after another while it moves, it could be
/// named in neither.
bool readAtOneMoment(const Named& reading, bool sharing, const std::stop_token& stop)
{
    return std::ranges::all_of(reading.bases, [&](const Named::Base& base) {
        return readBase(base.path, base.columns, sharing, stop, [](std::span<const std::string_view>) {}) ==
               base.content;
    });
}

/// What every base names at one moment, of `asked`: a reading during which no base changed, with no move note
/// before or after it.
Named namedFiles(const std::vector<std::string>& users, const Names& asked, bool sharing, const std::stop_token& stop)
{
    for (int reading = 0; reading < kReadings && !stop.stop_requested(); ++reading) {
        if (movesPending(users))
            return {.complete = false};
        Named named = readBases(users, asked, sharing, stop);
        if (!named.complete)
            return named;
        if (readAtOneMoment(named, sharing, stop)) {
            if (movesPending(users) || stop.stop_requested())
                return {.complete = false};
            return named;
        }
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

int sweep(const Listing& listing, const std::function<bool(const std::string&)>& isLeftover,
          const std::stop_token& stop)
{
    int removed = 0;
    for (const platform::FileInfo& file : listing.files) {
        if (stop.stop_requested())
            break;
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

int sweepDrafts(std::string_view folder, std::chrono::seconds age, const std::stop_token& stop)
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
    return listing ? sweep(
                         *listing, [](const auto&) { return true; }, stop)
                   : 0;
}

/// The files that the letters of the listing name in their headers ("#NAME KIND"), folded, for the letters that a
/// row names as its SOURCE: the certificate requests of a registration or a key change stay beside their letter.
/// Nothing when the sweep is stopped before it has read them all.
std::optional<Names> attachmentsOfLetters(const Listing& listing, const Names& sources, const std::stop_token& stop)
{
    constexpr std::size_t kHeaderBytes = 16 * 1024;
    Names attached;
    for (const platform::FileInfo& file : listing.files) {
        if (stop.stop_requested())
            return std::nullopt;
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
Names answersInDoubt(const std::string& userFolder)
{
    constexpr std::size_t kLineLength = 32, kNameAt = 19, kNameLength = 12;
    constexpr char kInDoubt = '?';
    Names names;
    const std::string ledger = platform::readFile(userFolder + "answers.log").value_or(std::string());
    for (std::string_view rest = ledger; rest.size() >= kLineLength; rest.remove_prefix(kLineLength))
        if (rest.front() == kInDoubt)
            names.insert(platform::foldedName(core::stripRight(rest.substr(kNameAt, kNameLength))));
    return names;
}

/// The answers of the receive folder's notes (leftovers.h) that no row names, and then the notes. A note was listed
/// with its folder before the bases were read, and its row, if any, was written after it: the reading has that row,
/// unless the session is still under way, when the note is new by the folder's clock.
int sweepUnqueuedAnswers(const Listing& receive, const Names& named, const std::string& userFolder)
{
    int removed = 0;
    const Names inDoubt = answersInDoubt(userFolder);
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

int sweepIn(const Places& places, std::chrono::seconds age, const std::stop_token& stop)
{
    std::vector<Listing> listings;
    std::vector<bool> unpacked;
    // Of the names in the rows, those of the files that may go or that a rule asks about.
    Names asked;
    for (const Exchange& exchange : places.exchanges) {
        if (exchange.folder.empty())
            continue;
        // Listed before the bases are read, so that a file written since, with its row, is not in the listing.
        auto listing = listOld(exchange.folder, age, platform::listFolder(core::checkPath(exchange.folder)));
        if (!listing)
            continue;
        for (const platform::FileInfo& file : listing->files) {
            const std::string folded = platform::foldedName(file.name);
            if (exchange.holdsUnpacked && folded.starts_with('_'))
                asked.insert(folded.substr(1));
            asked.insert(folded);
        }
        listings.push_back(std::move(*listing));
        unpacked.push_back(exchange.holdsUnpacked);
    }

    // A base that could not be read whole may name anything, and a disk that fails its reads is no place to delete
    // on: then nothing goes at all.
    const Named named = namedFiles(userFolders(places.users), asked, places.sharing, stop);
    if (!named.complete)
        return 0;
    int removed = sweepDrafts(places.data, age, stop) + sweepDrafts(places.user, age, stop);
    for (const Exchange& exchange : places.exchanges)
        removed += sweepDrafts(exchange.folder, age, stop);
    static const std::regex decodingScratch(R"(\d{8}\.tmp)");
    for (std::size_t i = 0; i < listings.size(); ++i) {
        bool lettersRead = false;
        std::optional<Names> attached;
        removed += sweep(
            listings[i],
            [&](const std::string& name) {
                const std::string folded = platform::foldedName(name);
                if (named.names.contains(folded))
                    return false;
                // The working receive folder also holds the files that the bank's archives were unpacked into, which
                // no row names and which the user takes from there: only what decoding leaves of a document that a
                // row names goes from it, its decoded copy behind "_", and the decoding's scratch files.
                if (unpacked[i])
                    return (folded.starts_with('_') && named.sources.contains(folded.substr(1))) ||
                           std::regex_match(folded, decodingScratch);
                if (!isQueueOwn(folded))
                    return false;
                // A certificate request stays beside the letter that carries it, which its row names.
                if (!std::exchange(lettersRead, true))
                    attached = attachmentsOfLetters(listings[i], named.sources, stop);
                return attached && !attached->contains(folded);
            },
            stop);
        if (unpacked[i])
            removed += sweepUnqueuedAnswers(listings[i], named.names, places.user);
    }
    return removed;
}

}  // namespace

void settleKeyCarriers(std::string_view keySection, std::string_view carrierKey)
{
    constexpr std::string_view kFloppy = "a:";
    std::set<std::string> carriers{std::string(kFloppy)};
    for (const std::string& user : userFolders(remakePath(kUsersFolder))) {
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
    return sweepIn(placesOfUser(), age, {});
}

LeftoverSweep::LeftoverSweep(std::chrono::seconds age)
    : thread_([this, places = placesOfUser(), age](const std::stop_token& stop) {
          try {
              removed_ = sweepIn(places, age, stop);
          } catch (const std::exception&) {
              // What was not removed stays for the next start.
          }
      })
{}

int LeftoverSweep::wait()
{
    if (thread_.joinable())
        thread_.join();
    return removed_;
}

}  // namespace account
