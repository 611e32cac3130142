#include "platform/certs/carrier.h"

#include "platform/certs/carrier_files.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/library.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::certs {
namespace {

constexpr std::string_view kTokenPrefix = "etoken:\\";

std::mutex folderLock;
CarrierFolders configured;

std::string configuredOr(const std::string& folder, const char* variable, std::string_view fallback)
{
    if (!folder.empty())
        return folder;
    if (const char* value = std::getenv(variable); value && *value)
        return value;
    return programFolder() + std::string(fallback);
}

CarrierFolders folders()
{
    const std::lock_guard lock(folderLock);
    return {configuredOr(configured.floppy, "DESK_FLOPPY_FOLDER", "FLOPPY"),
            configuredOr(configured.tokens, "DESK_ETOKEN_FOLDER", "ETOKEN")};
}

bool startsWithFolded(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && foldedName(text.substr(0, prefix.size())) == foldedName(prefix);
}

/// The token's name and what follows it, from a path that holds "etoken:\".
std::pair<std::string, std::string> tokenParts(std::string_view path)
{
    std::string_view rest = path.substr(foldedName(path).find(foldedName(kTokenPrefix)) + kTokenPrefix.size());
    const std::size_t end = rest.find_first_of(kSeparators);
    std::string token(rest.substr(0, end));
    std::string tail(end == std::string_view::npos ? std::string_view() : rest.substr(end + 1));
    return {std::move(token), std::move(tail)};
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

bool isTokenPath(std::string_view carrierPath)
{
    return foldedName(carrierPath).find(foldedName(kTokenPrefix)) != std::string::npos;
}

bool isFloppyPath(std::string_view carrierPath)
{
    return startsWithFolded(carrierPath, "a:") && (carrierPath.size() == 2 || isSeparator(carrierPath[2]));
}

bool tokenPresent(std::string_view tokenPath)
{
    if (!isTokenPath(tokenPath))
        return false;
    const auto [token, tail] = tokenParts(tokenPath);
    return !token.empty() && isPlainFileName(token) && isFolder(joinedPath(folders().tokens, token));
}

Outcome<std::string> mappedPath(std::string_view path)
{
    if (path.empty())
        return Code::NoCarrier;
    if (isTokenPath(path)) {
        const auto [token, tail] = tokenParts(path);
        if (token.empty() || !isPlainFileName(token) || !tokenPresent(path))
            return Code::TokenAbsent;
        return joinedPath(joinedPath(folders().tokens, token), tail);
    }
    if (isFloppyPath(path)) {
        std::string_view tail = path.substr(2);
        while (!tail.empty() && isSeparator(tail.front()))
            tail.remove_prefix(1);
        return joinedPath(folders().floppy, tail);
    }
    return std::string(path);
}

Outcome<std::string> carrierFolder(std::string_view carrierPath)
{
    Outcome<std::string> mapped = mappedPath(carrierPath);
    if (mapped && !isSeparator(mapped->back()))
        *mapped += '\\';
    return mapped;
}

std::string zeroPad4(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "%04d", number);
    return name;
}

Code createCarrier(std::string_view carrierPath, bool overwrite)
{
    const Outcome<std::string> folder = carrierFolder(carrierPath);
    if (!folder)
        return folder.code();
    const std::vector<std::string> own = carrierFiles(*folder);
    if (!own.empty() && !overwrite)
        return Code::CarrierExists;
    for (const std::string& file : own) {
        if (!removeFile(file))
            return Code::WriteFailed;
    }
    if (!createFolders(*folder) || !writeFile(joinedPath(*folder, kMarkerName), kMarkerText, Privacy::OwnerOnly))
        return Code::WriteFailed;
    return Code::Ok;
}

Code checkCarrier(std::string_view carrierPath)
{
    const Outcome<std::string> folder = carrierFolder(carrierPath);
    if (!folder)
        return folder.code() == Code::TokenAbsent ? Code::TokenAbsent : Code::NoCarrier;
    return carrierFiles(*folder).empty() ? Code::NoCarrier : Code::Ok;
}

Code copyCarrier(std::string_view fromPath, std::string_view toPath)
{
    const Outcome<std::string> from = carrierFolder(fromPath);
    const Outcome<std::string> to = carrierFolder(toPath);
    if (!from)
        return from.code();
    if (!to)
        return to.code();
    if (isSameFile(*from, *to))
        return Code::WriteFailed;
    const std::vector<std::string> files = carrierFiles(*from);
    if (files.empty())
        return Code::NoCarrier;
    if (!createFolders(*to))
        return Code::WriteFailed;
    for (const std::string& file : files) {
        const Outcome<std::string> copy = copyFileToCarrier(file, toPath);
        if (!copy)
            return copy.code();
    }
    return Code::Ok;
}

Outcome<std::string> copyFileToCarrier(std::string_view file, std::string_view carrierPath)
{
    const Outcome<std::string> source = mappedPath(file);
    const Outcome<std::string> folder = carrierFolder(carrierPath);
    if (!source)
        return source.code();
    if (!folder)
        return folder.code();
    if (!createFolders(*folder))
        return Code::WriteFailed;

    std::string name;
    if (isTokenPath(carrierPath)) {
        for (int number = 1; name.empty(); ++number) {
            if (!exists(joinedPath(*folder, zeroPad4(number))))
                name = zeroPad4(number);
        }
    } else {
        const std::size_t slash = source->find_last_of(kSeparators);
        name = slash == std::string::npos ? *source : source->substr(slash + 1);
    }
    if (!isFile(*source))
        return Code::ReadFailed;
    if (!copyFile(*source, joinedPath(*folder, name), Privacy::OwnerOnly))
        return Code::WriteFailed;
    return joinedPath(std::string(carrierPath), name);
}

}  // namespace platform::certs
