#include "platform/certs/carrier.h"

#include "platform/certs/carrier_files.h"
#include "platform/certs/keys.h"
#include "platform/certs/stored_files.h"
#include "platform/certs/token_files.h"
#include "platform/os/byte_order.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/library.h"
#include "platform/os/path_resolver.h"
#include "platform/os/random.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace platform::certs {
namespace {

std::mutex folderLock;
CarrierFolders configured;
std::string installation;

struct FloppyFolders {
    std::string own;
    std::optional<std::string> shared;  ///< where earlier versions kept every installation's floppy
};

FloppyFolders floppyFolders()
{
    const std::lock_guard lock(folderLock);
    if (!configured.floppy.empty())
        return {configured.floppy, std::nullopt};
    // The variable holds a real path, in UTF-8 like every name on the disk; carrier paths are stored ones.
    if (const char* value = std::getenv("DESK_FLOPPY_FOLDER"); value && *value)
        return {storedPath(value), std::nullopt};
    const std::string shared = configured.sharedFloppy.empty() ? programFolder() + "FLOPPY" : configured.sharedFloppy;
    // Until the installation is named it is the folder that relative paths start from, as for the user's settings:
    // never the shared folder, which another installation's keys may fill.
    if (installation.empty())
        installation = absolutePath(".");
    return {joinedPath(installation, "FLOPPY"), shared};
}

/// Below the floppy's folder: what follows "a:" and its separators.
std::string_view floppyTail(std::string_view path)
{
    std::string_view tail = path.substr(2);
    while (!tail.empty() && isSeparator(tail.front()))
        tail.remove_prefix(1);
    return tail;
}

std::string withTrailingSeparator(std::string path)
{
    if (!path.empty() && !isSeparator(path.back()))
        path += '\\';
    return path;
}

bool holdsCarrier(const std::string& folder)
{
    const Outcome<std::vector<std::string>> own = carrierFiles(folder);
    return own && !own->empty();
}

/// The installation's own folder for a floppy path, whatever the shared one holds.
std::string ownFloppyFolder(std::string_view carrierPath)
{
    return withTrailingSeparator(joinedPath(floppyFolders().own, floppyTail(carrierPath)));
}

bool startsWithFolded(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && foldedName(text.substr(0, prefix.size())) == foldedName(prefix);
}

bool sameCarrier(const std::string& first, const std::string& second)
{
    if (isTokenPath(first) || isTokenPath(second))
        return isTokenPath(first) && isTokenPath(second) &&
               token::tokenPathNumbers(first) == token::tokenPathNumbers(second);
    return isSameFile(first, second);
}

/// Where a new carrier file goes: on a token the first free number, in a folder the name given.
Outcome<std::string> newFileIn(const std::string& folder, std::string_view name)
{
    if (!isTokenPath(folder))
        return joinedPath(folder, name);
    const Outcome<std::string> free = freeNumberedName(folder);
    if (!free)
        return free.code();
    return joinedPath(folder, *free);
}

/// A marker with an identity of its own, which no other carrier has.
std::string newMarker()
{
    constexpr std::size_t kIdentityBytes = 16;
    return std::string(kMarkerText)
        .append(kIdentityField)
        .append(platform::hexText(randomBytes(kIdentityBytes), platform::HexCase::Lower))
        .append("\n");
}

Outcome<std::string> markerOf(const std::string& folder)
{
    const Outcome<std::vector<std::string>> own = carrierFiles(folder);
    if (!own)
        return own.code();
    for (const std::string& file : *own) {
        const Outcome<std::string> bytes = readStored(file);
        if (!bytes)
            return bytes.code();
        if (carrierFileKind(*bytes) == CarrierFile::Marker)
            return file;
    }
    return Code::NoCarrier;
}

}  // namespace

std::string joinedPath(std::string folder, std::string_view name)
{
    if (!folder.empty() && !isSeparator(folder.back()))
        folder += '\\';
    return folder.append(name);
}

void setCarrierFolders(const CarrierFolders& chosen)
{
    const std::lock_guard lock(folderLock);
    configured = chosen;
}

bool isFloppyPath(std::string_view carrierPath)
{
    return startsWithFolded(carrierPath, "a:") && (carrierPath.size() == 2 || isSeparator(carrierPath[2]));
}

bool tokenPresent(std::string_view tokenPath)
{
    return token::tokenPathDirectory(tokenPath) && anyTokenPresent();
}

void setInstallationFolder(std::string_view folder)
{
    const std::lock_guard lock(folderLock);
    installation = folder.empty() ? std::string() : absolutePath(folder);
}

Outcome<std::string> writtenPath(std::string_view path)
{
    if (isFloppyPath(path))
        return joinedPath(floppyFolders().own, floppyTail(path));
    return mappedPath(path);
}

Outcome<std::string> writtenCarrierFolder(std::string_view carrierPath)
{
    if (isFloppyPath(carrierPath))
        return ownFloppyFolder(carrierPath);
    return carrierFolder(carrierPath);
}

Outcome<std::string> mappedPath(std::string_view path)
{
    if (path.empty())
        return Code::NoCarrier;
    if (isTokenPath(path)) {
        if (!tokenPresent(path))
            return Code::TokenAbsent;
        return std::string(path);
    }
    if (isFloppyPath(path)) {
        const FloppyFolders floppy = floppyFolders();
        std::string own = joinedPath(floppy.own, floppyTail(path));
        if (floppy.shared && !exists(own)) {
            std::string shared = joinedPath(*floppy.shared, floppyTail(path));
            if (exists(shared))
                return shared;
        }
        return own;
    }
    return std::string(path);
}

Outcome<std::string> carrierFolder(std::string_view carrierPath)
{
    if (isFloppyPath(carrierPath)) {
        const FloppyFolders floppy = floppyFolders();
        std::string own = withTrailingSeparator(joinedPath(floppy.own, floppyTail(carrierPath)));
        if (floppy.shared && !holdsCarrier(own)) {
            std::string shared = withTrailingSeparator(joinedPath(*floppy.shared, floppyTail(carrierPath)));
            if (holdsCarrier(shared))
                return shared;
        }
        return own;
    }
    Outcome<std::string> mapped = mappedPath(carrierPath);
    if (mapped && !isSeparator(mapped->back()))
        *mapped += '\\';
    return mapped;
}

Outcome<std::vector<std::string>> carrierFolders(std::string_view carrierPath)
{
    Outcome<std::string> first = carrierFolder(carrierPath);
    if (!first)
        return first.code();
    std::vector<std::string> folders{*first};
    if (isFloppyPath(carrierPath)) {
        const FloppyFolders floppy = floppyFolders();
        if (floppy.shared) {
            const std::string own = withTrailingSeparator(joinedPath(floppy.own, floppyTail(carrierPath)));
            const std::string shared = withTrailingSeparator(joinedPath(*floppy.shared, floppyTail(carrierPath)));
            for (const std::string& other : {own, shared}) {
                if (!isSameFile(other, folders.front()) && holdsCarrier(other))
                    folders.push_back(other);
            }
        }
    }
    return folders;
}

Outcome<std::vector<std::string>> mappedPaths(std::string_view path)
{
    Outcome<std::string> first = mappedPath(path);
    if (!first)
        return first.code();
    std::vector<std::string> paths{*first};
    if (isFloppyPath(path)) {
        const FloppyFolders floppy = floppyFolders();
        if (floppy.shared) {
            for (const std::string& other :
                 {joinedPath(floppy.own, floppyTail(path)), joinedPath(*floppy.shared, floppyTail(path))}) {
                if (!isSameFile(other, paths.front()) && exists(other))
                    paths.push_back(other);
            }
        }
    }
    return paths;
}

std::string zeroPad4(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "%04d", number);
    return name;
}

Code createCarrier(std::string_view carrierPath, bool overwrite)
{
    // Another installation may sign with the floppy's carrier that every installation once shared: a carrier there
    // is found, and never made or replaced.
    const Outcome<std::string> folder = writtenCarrierFolder(carrierPath);
    if (!folder)
        return folder.code();
    const Outcome<std::vector<std::string>> own = carrierFiles(*folder);
    if (!own)
        return own.code();
    if (!own->empty() && !overwrite)
        return Code::CarrierExists;
    for (const std::string& file : *own) {
        if (const Code removed = removeStored(file); removed != Code::Ok)
            return removed;
    }
    if (const Code made = makeStoredFolder(*folder); made != Code::Ok)
        return made;
    const Outcome<std::string> marker = newFileIn(*folder, kMarkerName);
    if (!marker)
        return marker.code();
    return writeStored(*marker, newMarker());
}

Outcome<std::string> carrierIdentity(std::string_view carrierPath)
{
    const Outcome<std::string> folder = carrierFolder(carrierPath);
    if (!folder)
        return folder.code();
    const Outcome<std::string> marker = markerOf(*folder);
    if (!marker)
        return marker.code();
    const Outcome<std::string> bytes = readStored(*marker);
    if (!bytes)
        return bytes.code();
    if (std::string identity = markerIdentity(*bytes); !identity.empty())
        return identity;
    const std::string stamped = newMarker();
    if (const Code written = writeStored(*marker, stamped); written != Code::Ok)
        return written;
    return markerIdentity(stamped);
}

Code checkCarrier(std::string_view carrierPath)
{
    const Outcome<std::string> folder = carrierFolder(carrierPath);
    if (!folder)
        return folder.code() == Code::TokenAbsent ? Code::TokenAbsent : Code::NoCarrier;
    const Outcome<std::vector<std::string>> own = carrierFiles(*folder);
    if (!own)
        return own.code();
    return own->empty() ? Code::NoCarrier : Code::Ok;
}

Code copyCarrier(std::string_view fromPath, std::string_view toPath)
{
    const Outcome<std::string> from = carrierFolder(fromPath);
    const Outcome<std::string> to = writtenCarrierFolder(toPath);
    if (!from)
        return from.code();
    if (!to)
        return to.code();
    if (sameCarrier(*from, *to))
        return Code::WriteFailed;
    const Outcome<std::vector<std::string>> files = carrierFiles(*from);
    if (!files)
        return files.code();
    if (files->empty())
        return Code::NoCarrier;
    // A key that the target holds and the source does not may be another signature's, one the bank has registered:
    // it is never written over nor removed. An earlier copy of the same keys is replaced as a whole, since a token
    // takes new files under free numbers, and keys under an old password beside the copy would stop every later use.
    // The target's other files, such as certificates, stay.
    const Outcome<std::vector<KeyInfo>> inTheWay = keysInTheWay(fromPath, toPath);
    if (!inTheWay)
        return inTheWay.code();
    if (!inTheWay->empty())
        return Code::CarrierExists;
    const Outcome<std::vector<std::string>> old = carrierFiles(*to);
    if (!old)
        return old.code();
    for (const std::string& file : *old) {
        if (const Code removed = removeStored(file); removed != Code::Ok)
            return removed;
    }
    if (const Code made = makeStoredFolder(*to); made != Code::Ok)
        return made;
    // The copy is a carrier of its own, so that it is never taken for its original.
    const Outcome<std::string> marker = newFileIn(*to, kMarkerName);
    if (!marker)
        return marker.code();
    if (const Code written = writeStored(*marker, newMarker()); written != Code::Ok)
        return written;
    for (const std::string& file : *files) {
        const Outcome<std::string> bytes = readStored(file);
        if (!bytes)
            return bytes.code();
        if (carrierFileKind(*bytes) == CarrierFile::Marker)
            continue;
        const Outcome<std::string> copy = copyFileToCarrier(file, toPath);
        if (!copy)
            return copy.code();
    }
    return Code::Ok;
}

Outcome<std::string> copyFileToCarrier(std::string_view file, std::string_view carrierPath)
{
    const Outcome<std::string> folder = writtenCarrierFolder(carrierPath);
    if (!folder)
        return folder.code();
    const Outcome<std::string> bytes = readStored(file);
    if (!bytes)
        return bytes.code();
    const std::size_t slash = file.find_last_of(kSeparators);
    const Outcome<std::string> target =
        newFileIn(*folder, slash == std::string_view::npos ? file : file.substr(slash + 1));
    if (!target)
        return target.code();
    if (const Code written = writeStored(*target, *bytes); written != Code::Ok)
        return written;
    return joinedPath(std::string(carrierPath), target->substr(target->find_last_of(kSeparators) + 1));
}

}  // namespace platform::certs
