/*
 * Holds a string and one position in it, so that code written for devices can run without a file.
 * Reads go through peek() and skip(), and writes replace bytes at the same position, so seek back
 * before reading what was just written.
 */
#pragma once

#include "kernel/data/io/io_device.h"

#include <utility>

namespace core {

/// A device over bytes in memory, always open and at first positioned at their start.
class MemoryDevice final : public IO_DEVICE {
public:
    explicit MemoryDevice(std::string bytes = {}) : bytes_(std::move(bytes)) {}

    [[nodiscard]] const std::string& bytes() const { return bytes_; }

    [[nodiscard]] bool isOpen() const override { return true; }
    [[nodiscard]] bool eof() const override { return atEnd_; }
    [[nodiscard]] bool readFailed() const override { return false; }

    /// Fails outside the bytes.
    std::int64_t seek(std::int64_t offset, Whence whence = Whence::Start,
                      Transfer transfer = Transfer::Buffered) override;
    [[nodiscard]] std::int64_t tell() const override { return static_cast<std::int64_t>(position_); }
    void reset() override { seek(0); }
    [[nodiscard]] std::int64_t readBlock(std::span<char> buffer, Transfer transfer = Transfer::Buffered) override;
    bool writeBlock(std::string_view bytes) override;
    bool resume() override;

private:
    std::string_view peek() override;
    // Checks nothing: count must not exceed what peek() showed.
    void skip(std::size_t count) override { position_ += count; }

    std::string bytes_;
    // Stays within 0 and the size of bytes_, since substr() and replace() throw beyond it.
    std::size_t position_ = 0;
    bool atEnd_ = false;
};

}  // namespace core
