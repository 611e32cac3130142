/*
 * Stores carrier files on a token, addressed by paths made of numbers. Each file operation parses
 * its path, then goes through reach, which logs in to the first token found and walks to the
 * directory; nothing stays open between calls. What does persist is the process-wide PinState: the
 * PIN source and the accepted PINs, guarded by one lock. Login problems come back as their own
 * codes, while trouble with directories and files is reduced to a read or write failure, an empty
 * list or success, as each operation needs.
 */
#include "platform/certs/token_files.h"

#include "platform/certs/carrier.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/token/token.h"
#include "platform/token/token_path.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace platform::certs {
namespace {

namespace token = platform::token;

// The lock guards both other members. It is not recursive, so no function here may call another
// that takes it while holding it.
struct PinState {
    std::mutex lock;
    TokenPinSource source;
    std::map<std::string, std::string> given;  ///< By the reader's folder.
};

/// A PIN leaves no copy in memory behind.
void forget(std::string& pin)
{
    // A plain memset just before the memory is released could be optimised away; OPENSSL_cleanse
    // is not. The string keeps its length, so callers drop the entry under the same lock.
    OPENSSL_cleanse(pin.data(), pin.size());
}

PinState& pins()
{
    static PinState state;
    return state;
}

// With tokens in two readers, the first one listed is used and the other ignored. A failed listing
// counts as no token.
std::optional<token::Reader> readerWithToken()
{
    const auto readers = token::listReaders();
    if (!readers)
        return std::nullopt;
    for (const token::Reader& reader : *readers) {
        if (reader.tokenPresent)
            return reader;
    }
    return std::nullopt;
}

std::optional<std::string> pinGiven(const std::string& reader)
{
    PinState& state = pins();
    const std::lock_guard lock(state.lock);
    const auto found = state.given.find(reader);
    // Returns a copy, since the entry may be erased as soon as the lock is released.
    return found == state.given.end() ? std::nullopt : std::optional(found->second);
}

void rememberPin(const std::string& reader, std::optional<std::string> pin)
{
    PinState& state = pins();
    const std::lock_guard lock(state.lock);
    // The old PIN is wiped and erased before a new one is stored, because assigning over it could
    // leave its bytes behind. Passing no PIN just forgets the old one.
    if (const auto known = state.given.find(reader); known != state.given.end()) {
        forget(known->second);
        state.given.erase(known);
    }
    if (pin)
        state.given[reader] = std::move(*pin);
}

std::optional<std::string> askPin()
{
    // The source is copied under the lock and called after it. With no source set the answer is
    // empty, which loggedInToken reports as Cancelled.
    TokenPinSource source;
    {
        PinState& state = pins();
        const std::lock_guard lock(state.lock);
        source = state.source;
    }
    // Asked without the lock: the question may wait for another thread that uses tokens too.
    return source ? source() : std::nullopt;
}

/// The token of the first reader that holds one, logged in. A token that leaves its reader on the way, the PIN
/// prompt included, is absent: what was typed never reached it.
Outcome<token::Token> loggedInToken()
{
    const std::optional<token::Reader> reader = readerWithToken();
    if (!reader)
        return Code::TokenAbsent;
    std::optional<token::Token> bound = token::Token::bind(*reader);
    if (!bound)
        return Code::TokenAbsent;
    // Checked before any PIN is tried, so the user is not asked for one that cannot help.
    if (bound->locked())
        return Code::TokenLocked;
    // PINs are known by reader, not by token, so a different token in the same reader is first
    // offered the previous one's PIN. One call can thus present two PINs: the remembered one and,
    // if that is refused, the typed one.
    if (const std::optional<std::string> known = pinGiven(reader->folder)) {
        switch (bound->login(*known)) {
        case token::Login::Accepted:
            return std::move(*bound);
        case token::Login::Absent:
            return Code::TokenAbsent;
        case token::Login::Refused:
            rememberPin(reader->folder, std::nullopt);  // another token, or its PIN was changed
            // The refusal just received may have been the one that locked the token.
            if (bound->locked())
                return Code::TokenLocked;
            break;
        }
    }
    const std::optional<std::string> typed = askPin();
    if (!typed)
        return Code::Cancelled;
    switch (bound->login(*typed)) {
    case token::Login::Accepted:
        // Stored only once accepted, so a mistyped PIN is never tried again by itself.
        rememberPin(reader->folder, typed);
        return std::move(*bound);
    case token::Login::Absent:
        return Code::TokenAbsent;
    case token::Login::Refused:
        break;
    }
    // There is one question per call; asking again after a refusal is up to the caller.
    return bound->locked() ? Code::TokenLocked : Code::TokenPinRefused;
}

/// A directory of the token in the reader, after the login.
struct Reached {
    // Tells how the walk through the directories ended. A failed login never gets this far: reach
    // returns it as the Outcome's code, so callers check the two separately.
    token::Result result = token::Result::Failed;
    std::optional<token::Directory> directory;  ///< When Ok.
};

/// The directory that the first count numbers name, made on the way when asked; Missing as soon as one is not there.
Outcome<Reached> reach(const std::vector<std::uint32_t>& numbers, std::size_t count, bool create)
{
    const Outcome<token::Token> opened = loggedInToken();
    if (!opened)
        return opened.code();
    Reached reached;
    // The first number is opened whatever the count is, so numbers must not be empty and count
    // should be at least 1. For A000/0001/0003 with count 2, this opens A000 and the loop opens
    // 0001.
    reached.result = opened->openDirectory(token::kTokenPathRoot, numbers.front(), create, reached.directory);
    for (std::size_t at = 1; at < count && reached.result == token::Result::Ok; ++at) {
        // Opened into a separate variable, because the directory being called is the one about to
        // be replaced.
        std::optional<token::Directory> inner;
        reached.result = reached.directory->openDirectory(numbers[at], create, inner);
        reached.directory = std::move(inner);
    }
    return reached;
}

/// A file of a token path: its directory's numbers and its own.
struct FileOnToken {
    std::vector<std::uint32_t> numbers;
    std::uint32_t file = 0;
};

std::optional<FileOnToken> fileOnToken(std::string_view path)
{
    std::optional<std::vector<std::uint32_t>> numbers = token::tokenPathNumbers(path);
    // A single number names a directory at the top, not a file. A000/0001/0003 splits into the
    // directory A000, 0001 and the file 0003.
    if (!numbers || numbers->size() < 2)
        return std::nullopt;
    const std::uint32_t file = numbers->back();
    numbers->pop_back();
    return FileOnToken{std::move(*numbers), file};
}

}  // namespace

void setTokenPinSource(TokenPinSource source)
{
    PinState& state = pins();
    const std::lock_guard lock(state.lock);
    // A question already under way holds its own copy, so it may still be answered by the earlier
    // source.
    state.source = std::move(source);
}

// Makes the next operation ask again; the PIN source itself stays set.
void forgetTokenPins()
{
    PinState& state = pins();
    const std::lock_guard lock(state.lock);
    for (auto& [reader, pin] : state.given)
        forget(pin);
    state.given.clear();
}

bool anyTokenPresent()
{
    // Needs no login, so it never raises a PIN question.
    return readerWithToken().has_value();
}

Outcome<std::vector<StoredEntry>> tokenEntries(std::string_view folder)
{
    const auto numbers = token::tokenPathNumbers(folder);
    if (!numbers)
        return std::vector<StoredEntry>{};
    const Outcome<Reached> reached = reach(*numbers, numbers->size(), false);
    if (!reached)
        return reached.code();
    // A folder that is not there lists as empty, like a path that is no token path; other failures
    // must not look like an empty folder.
    if (reached->result == token::Result::Missing)
        return std::vector<StoredEntry>{};
    if (reached->result != token::Result::Ok)
        return Code::ReadFailed;
    std::vector<StoredEntry> entries;
    for (const token::Directory::Entry& entry : reached->directory->entries())
        entries.push_back({token::numberedName(entry.number), entry.isDirectory});
    return entries;
}

Outcome<std::string> readOnToken(std::string_view path)
{
    const std::optional<FileOnToken> place = fileOnToken(path);
    if (!place)
        return Code::ReadFailed;
    const Outcome<Reached> reached = reach(place->numbers, place->numbers.size(), false);
    if (!reached)
        return reached.code();
    std::string bytes;
    // A missing file and a failed read give the same code here; existsOnToken tells them apart.
    if (reached->result != token::Result::Ok || reached->directory->read(place->file, bytes) != token::Result::Ok)
        return Code::ReadFailed;
    return bytes;
}

Code writeOnToken(std::string_view path, std::string_view bytes, Replace replace)
{
    const std::optional<FileOnToken> place = fileOnToken(path);
    if (!place)
        return Code::WriteFailed;
    // Directories on the way are created, and they remain even if the file is then not written.
    const Outcome<Reached> reached = reach(place->numbers, place->numbers.size(), true);
    if (!reached)
        return reached.code();
    if (reached->result != token::Result::Ok)
        return Code::WriteFailed;
    std::string present;
    // Only a clear Missing lets the write go on. A file that is there but cannot be read also
    // blocks it, as it might otherwise be overwritten.
    if (replace == Replace::Refused && reached->directory->read(place->file, present) != token::Result::Missing)
        return Code::WriteFailed;
    return reached->directory->write(place->file, bytes) == token::Result::Ok ? Code::Ok : Code::WriteFailed;
}

Code removeOnToken(std::string_view path)
{
    const std::optional<FileOnToken> place = fileOnToken(path);
    if (!place)
        return Code::Ok;
    const Outcome<Reached> reached = reach(place->numbers, place->numbers.size(), false);
    if (!reached)
        return reached.code();
    token::Result result = reached->result;
    if (result == token::Result::Ok)
        result = reached->directory->remove(place->file);
    // Removing what is already gone succeeds, whether the file or its directory is missing.
    return result == token::Result::Failed ? Code::WriteFailed : Code::Ok;
}

Outcome<bool> existsOnToken(std::string_view path)
{
    const auto numbers = token::tokenPathNumbers(path);
    if (!numbers)
        return false;
    // The directory of the path itself, or the one that holds what it names.
    const Outcome<Reached> reached = reach(*numbers, std::max<std::size_t>(numbers->size() - 1, 1), false);
    if (!reached)
        return reached.code();
    if (reached->result == token::Result::Missing)
        return false;
    if (reached->result != token::Result::Ok)
        return Code::ReadFailed;
    if (numbers->size() == 1)
        return true;
    const auto entries = reached->directory->entries();
    // Matches by number alone, so a file and a directory both count as existing.
    return std::any_of(entries.begin(), entries.end(),
                       [&](const token::Directory::Entry& entry) { return entry.number == numbers->back(); });
}

Code makeTokenFolder(std::string_view folder)
{
    const auto numbers = token::tokenPathNumbers(folder);
    if (!numbers)
        return Code::WriteFailed;
    // A folder that already exists is opened rather than refused, so repeating the call does no
    // harm.
    const Outcome<Reached> reached = reach(*numbers, numbers->size(), true);
    if (!reached)
        return reached.code();
    return reached->result == token::Result::Ok ? Code::Ok : Code::WriteFailed;
}

std::optional<std::string> tokenHoldFile()
{
    const std::optional<token::Reader> reader = readerWithToken();
    if (!reader)
        return std::nullopt;
    // Beside the reader's folder, not in it: the token's own files are its format's alone.
    std::string folder = reader->folder;
    // A trailing separator would make the search below stop at the end of the reader's own folder.
    // "/r/reader1/" becomes "/r/reader1", whose parent part is "/r/".
    while (!folder.empty() && isSeparator(folder.back()))
        folder.pop_back();
    // With no separator left, find_last_of gives npos, and adding 1 wraps to 0: the folder part is
    // empty and the name is relative.
    return folder.substr(0, folder.find_last_of(kSeparators) + 1) + std::string(kDraftPrefix) + "hold-" + reader->name;
}

}  // namespace platform::certs
