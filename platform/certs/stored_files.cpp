/*
 * Offers the same file operations on disk folders, the floppy's folder and tokens. The operations
 * first pass token paths on to the token functions and turn other paths into real disk paths.
 * Looking goes through mappedPath and changing through writtenPath; for "a:" the two can lead to
 * different folders, so one must not be put in place of the other. freeNumberedName builds on
 * storedEntries and so serves both kinds of place.
 */
#include "platform/certs/stored_files.h"

#include "platform/certs/carrier.h"
#include "platform/certs/carrier_files.h"
#include "platform/certs/token_files.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"

#include <algorithm>

namespace platform::certs {

Outcome<std::vector<StoredEntry>> storedEntries(std::string_view folder)
{
    if (isTokenPath(folder))
        return tokenEntries(folder);
    const Outcome<std::string> real = mappedPath(folder);
    if (!real)
        return real.code();
    std::vector<StoredEntry> entries;
    for (const FileInfo& entry : listFolder(*real))
        entries.push_back({entry.name, entry.isFolder, entry.size});
    return entries;
}

Outcome<std::string> readStored(std::string_view file)
{
    if (isTokenPath(file))
        return readOnToken(file);
    const Outcome<std::string> real = mappedPath(file);
    if (!real)
        return real.code();
    std::optional<std::string> bytes = readFile(*real);
    if (!bytes)
        return Code::ReadFailed;
    return std::move(*bytes);
}

Code writeStored(std::string_view file, std::string_view bytes, Replace replace)
{
    if (isTokenPath(file))
        return writeOnToken(file, bytes, replace);
    const Outcome<std::string> real = writtenPath(file);
    if (!real)
        return real.code();
    // For "keys/new/a.pem" the folder "keys/new" is made first. A bare file name has no folder to
    // make, and a separator in first place is the root, which exists.
    const std::size_t slash = real->find_last_of(kSeparators);
    if (slash != std::string::npos && slash > 0 && !createFolders(real->substr(0, slash)))
        return Code::WriteFailed;
    // Both ways keep the file to its owner, because private keys are written through here.
    const bool written = replace == Replace::Allowed ? writeFile(*real, bytes, Privacy::OwnerOnly)
                                                     : writeNewFile(*real, bytes, Privacy::OwnerOnly);
    return written ? Code::Ok : Code::WriteFailed;
}

Code removeStored(std::string_view file)
{
    if (isTokenPath(file))
        return removeOnToken(file);
    const Outcome<std::string> real = writtenPath(file);
    if (!real)
        return real.code();
    // A file that is already gone counts as removed, so removing twice gives Ok both times.
    return !exists(*real) || removeFile(*real) ? Code::Ok : Code::WriteFailed;
}

Outcome<bool> storedExists(std::string_view path)
{
    if (isTokenPath(path))
        return existsOnToken(path);
    const Outcome<std::string> real = mappedPath(path);
    if (!real)
        return real.code();
    return exists(*real);
}

Code makeStoredFolder(std::string_view folder)
{
    if (isTokenPath(folder))
        return makeTokenFolder(folder);
    const Outcome<std::string> real = writtenPath(folder);
    if (!real)
        return real.code();
    return createFolders(*real) ? Code::Ok : Code::WriteFailed;
}

Outcome<std::string> freeNumberedName(std::string_view folder)
{
    const Outcome<std::vector<StoredEntry>> entries = storedEntries(folder);
    if (!entries)
        return entries.code();
    // With 0001 and 0003 present the answer is 0002. Folders take up a number as files do, and an
    // empty folder gives 0001. The name is only found, not reserved.
    for (int number = 1;; ++number) {
        const std::string name = zeroPad4(number);
        const bool taken = std::any_of(entries->begin(), entries->end(),
                                       [&](const StoredEntry& entry) { return foldedName(entry.name) == name; });
        if (!taken)
            return name;
    }
}

}  // namespace platform::certs
