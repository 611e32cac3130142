#pragma once

#include "kernel/data/io/io_device.h"
#include "platform/os/file.h"

namespace core {

/// No mode empties an existing file: call resume() for that.
enum class FileMode {
    Read,          ///< "r": read-only, shared.
    Write,         ///< "w": exclusive, created when missing. Only direct reads see its data.
    Shared,        ///< "s": read and write, shared.
    SharedCreate,  ///< "sw": the same, created when missing.
};

/// A file opened through openShare(), read through a buffer and written directly.
class FILE_DEVICE final : public IO_DEVICE {
public:
    static constexpr std::size_t kDefaultBufferSize = 32000;

    /// 0 asks for the default size.
    explicit FILE_DEVICE(std::size_t bufferSize = 0);

    /// True, and nothing changes, when the device is open already. platform::lastError() explains a failure.
    [[nodiscard]] bool open(std::string_view path, FileMode mode);
    void close();

    [[nodiscard]] bool isOpen() const override { return file_.has_value(); }
    [[nodiscard]] bool eof() const override;
    [[nodiscard]] bool readFailed() const override { return readFailed_; }
    std::int64_t seek(std::int64_t offset, Whence whence = Whence::Start,
                      Transfer transfer = Transfer::Buffered) override;
    [[nodiscard]] std::int64_t tell() const override { return file_ ? position_ : -1; }
    void reset() override;
    [[nodiscard]] std::int64_t readBlock(std::span<char> buffer, Transfer transfer = Transfer::Buffered) override;
    [[nodiscard]] bool writeBlock(std::string_view bytes) override;
    [[nodiscard]] bool resume() override;

    /// The file's present size; -1 when closed or on an error.
    [[nodiscard]] std::int64_t size() const;
    [[nodiscard]] bool sync();

    /// lockShare(), after which nothing that was read ahead is used again.
    [[nodiscard]] bool lock(std::int64_t offset, std::int64_t length, int retries);
    bool unlock(std::int64_t offset, std::int64_t length);

    /// Null when closed. After writing through it, seek directly.
    [[nodiscard]] platform::File* getHandle() { return file_ ? &*file_ : nullptr; }

private:
    std::string_view peek() override;
    void skip(std::size_t count) override { position_ += static_cast<std::int64_t>(count); }
    std::int64_t readAtPosition(std::span<char> buffer);
    void dropBuffer() { bufferLength_ = 0; }

    std::optional<platform::File> file_;
    std::size_t bufferSize_;
    std::string buffer_;
    std::int64_t bufferOffset_ = 0;
    std::int64_t bufferLength_ = 0;
    std::int64_t position_ = 0;
    bool buffered_ = false;
    bool atEnd_ = false;
    bool readFailed_ = false;
};

}  // namespace core
