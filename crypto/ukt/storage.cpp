/*
 * Sends each read, write, rewrite and removal one of two ways by its path: a token path goes to
 * the token calls, with the bytes held in memory, and any other path to the platform's files.
 * Results come back as the library's codes, with 0 for success. The piecewise classes settle their
 * code while being constructed, so a caller looks at code() first, and a PieceWriter puts nothing
 * in place until commit().
 */
#include "crypto/ukt/storage.h"

#include "crypto/ukt/token_storage.h"
#include "crypto/ukt/ukt.h"
#include "platform/os/file_system.h"

#include <cstring>

namespace ukt {
namespace {

platform::Privacy privacyOf(Secrecy secrecy)
{
    return secrecy == Secrecy::OwnerOnly ? platform::Privacy::OwnerOnly : platform::Privacy::Normal;
}

}  // namespace

FileRead readWhole(const char* path)
{
    FileRead read;
    if (!path || !*path) {
        read.code = ZBR_NO_FILE_NAME;
        return read;
    }
    if (isTokenPath(path)) {
        read.code = readTokenFile(path, read.bytes);
        // On a token this one code is taken as absence; any other failure leaves absent false.
        read.absent = read.code == ZBR_CANNOT_OPEN;
        return read;
    }
    auto bytes = platform::readFile(path);
    if (!bytes) {
        read.code = ZBR_CANNOT_OPEN;
        // The error asked for is that of the readFile() just above, so no other platform call may
        // come between the two.
        read.absent = platform::lastError() == platform::FileError::NotFound;
        return read;
    }
    read.bytes = std::move(*bytes);
    return read;
}

PieceReader::PieceReader(const char* path)
{
    if (!path || !*path) {
        code_ = ZBR_NO_FILE_NAME;
        return;
    }
    if (isTokenPath(path)) {
        code_ = readTokenFile(path, tokenBytes_);
        size_ = tokenBytes_.size();
        return;
    }
    file_ = platform::File::open(path);
    const auto size = file_ ? file_->size() : std::nullopt;
    if (!size) {
        code_ = ZBR_CANNOT_OPEN;
        return;
    }
    size_ = static_cast<std::uint64_t>(*size);
}

bool PieceReader::read(std::uint64_t offset, std::span<char> buffer) const
{
    // The offset is tested before the subtraction, which is unsigned and would wrap to a huge
    // number. With size_ 10 and offset 8, a buffer of 3 fails because 3 > 2; offset 10 with an
    // empty buffer passes.
    if (code_ != 0 || offset > size_ || buffer.size() > size_ - offset)
        return false;
    if (!file_) {
        std::memcpy(buffer.data(), tokenBytes_.data() + offset, buffer.size());
        return true;
    }
    // A short read counts as a failure, for instance when the file has shrunk since size_ was
    // taken, so true means a full buffer.
    const auto read = file_->readAt(static_cast<std::int64_t>(offset), buffer);
    return read && *read == buffer.size();
}

PieceWriter::PieceWriter(std::string_view path)
    : path_(path), file_(path.empty() || isTokenPath(path) ? std::nullopt : platform::AtomicFile::create(path))
{
    if (path.empty())
        code_ = ZBR_NO_FILE_NAME;
    else if (!isTokenPath(path) && !file_)
        code_ = ZBR_CANNOT_OPEN;
}

void PieceWriter::write(std::string_view bytes)
{
    // Bytes for a token gather in memory until commit(). A writer that could not be made gathers
    // them too, but commit() returns its code before using them.
    if (file_)
        file_->write(bytes);
    else
        tokenBytes_ += bytes;
}

int PieceWriter::commit()
{
    if (code_ != 0)
        return code_;
    if (!file_)
        return writeTokenFile(path_, tokenBytes_);
    return file_->commit() ? 0 : ZBR_WRITE_FAILED;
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
    // The copy comes before the replacement, so a failed copy ends the call with the key file
    // untouched. It takes the same privacy as the file, or an owner-only key would lie readable in
    // its backup.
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
