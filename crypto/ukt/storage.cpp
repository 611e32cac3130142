#include "crypto/ukt/storage.h"

#include "crypto/ukt/token_storage.h"
#include "platform/os/atomic_file.h"
#include "platform/os/file_system.h"

#include <cstring>

namespace ukt {
namespace {

constexpr std::string_view kTokenPrefix = "etoken:\\";

platform::Privacy privacyOf(Secrecy secrecy)
{
    return secrecy == Secrecy::OwnerOnly ? platform::Privacy::OwnerOnly : platform::Privacy::Normal;
}

}  // namespace

bool isTokenPath(std::string_view path)
{
    return path.substr(0, kTokenPrefix.size()) == kTokenPrefix;
}

FileRead readWhole(const char* path)
{
    FileRead read;
    if (!path || !*path) {
        read.code = ZBR_NO_FILE_NAME;
        return read;
    }
    if (isTokenPath(path)) {
        read.code = readTokenFile(path, read.bytes);
        read.absent = read.code == ZBR_CANNOT_OPEN;
        return read;
    }
    auto bytes = platform::readFile(path);
    if (!bytes) {
        read.code = ZBR_CANNOT_OPEN;
        read.absent = platform::lastError() == platform::FileError::NotFound;
        return read;
    }
    read.bytes = std::move(*bytes);
    return read;
}

int writeWhole(std::string_view path, std::string_view bytes, Secrecy secrecy)
{
    if (path.empty())
        return ZBR_NO_FILE_NAME;
    if (isTokenPath(path))
        return writeTokenFile(path, bytes);
    auto file = platform::AtomicFile::create(path, privacyOf(secrecy));
    if (!file)
        return ZBR_CANNOT_OPEN;
    file->write(bytes);
    return file->commit() ? 0 : ZBR_WRITE_FAILED;
}

int rewriteKeyFile(std::string_view path, std::string_view bytes, Secrecy secrecy)
{
    if (!isTokenPath(path) && platform::exists(path)) {
        const std::string backup = std::string(path) + ".bak";
        if (!platform::copyFile(path, backup, privacyOf(secrecy)))
            return ZBR_WRITE_FAILED;
    }
    return writeWhole(path, bytes, secrecy);
}

void removeKeyFile(std::string_view path)
{
    if (isTokenPath(path))
        removeTokenFile(path);
    else
        platform::removeFile(path);
}

}  // namespace ukt
