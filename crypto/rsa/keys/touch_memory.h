#pragma once

#include "contracts/touch_memory_driver.h"

#include <array>
#include <optional>
#include <string>

namespace sealomega {

/// Null when the library or its entry is missing.
[[nodiscard]] const contracts::TmDriverTable* loadTmDriver(std::string_view file);

enum class Device { Key = 0, Board = 1 };

enum class Tag : std::uint8_t {
    End = 0,
    PublicRing = 0x20,
    SecretRing = 0x21,
    Identity = 0x22,  ///< on the board, the number of an admitted key; on a key, its owner's name and password
};

struct DirectoryEntry {
    Tag tag = Tag::End;
    std::uint16_t length = 0;
    std::uint16_t address = 0;
};

/// The files on a reader board and on the key in its reader (docs/formats/touch-memory.md). What it learns of a
/// device it keeps, so one object serves one run. A failure leaves its reason in status().
class TouchMemory {
public:
    enum class Status { Ok = 0, NoAnswer = 1, ReadError = 2, BadSignature = 4, EndOfDirectory = 5, NoDriver = 6 };

    TouchMemory() = default;
    TouchMemory(const TouchMemory&) = delete;
    TouchMemory& operator=(const TouchMemory&) = delete;
    ~TouchMemory() { release(); }

    bool load(std::string_view driverFile);
    void release();

    [[nodiscard]] bool open(int port);
    [[nodiscard]] bool readKeyNumber();

    [[nodiscard]] Status status() const { return status_; }
    [[nodiscard]] bool holdsRegistrations() const;
    [[nodiscard]] std::string_view keyNumber() const;

    [[nodiscard]] std::optional<std::string> read(Device device, std::size_t address, std::size_t count);

    // The entry with Tag::End is given too; the one after it fails.
    [[nodiscard]] std::optional<DirectoryEntry> firstEntry(Device device);
    [[nodiscard]] std::optional<DirectoryEntry> nextEntry(Device device);
    [[nodiscard]] std::optional<DirectoryEntry> find(Device device, Tag tag);

    /// Unscrambled, if the device is scrambled.
    [[nodiscard]] std::optional<std::string> readFile(Device device, const DirectoryEntry& entry);

private:
    struct Directory {
        bool scrambled = false;
        std::size_t position = 0;  ///< of the current entry; 0 until the signature is read
        Tag tag = Tag::End;
    };

    Directory& directoryOf(Device device) { return directories_[static_cast<std::size_t>(device)]; }
    bool readSignature(Device device);
    std::optional<DirectoryEntry> readEntry(Device device, std::size_t position);
    bool report(Status status) { return (status_ = status) == Status::Ok; }

    const contracts::TmDriverTable* driver_ = nullptr;
    std::array<std::uint8_t, 4> boardNumber_{};
    std::array<std::uint8_t, 8> keyNumber_{};
    std::array<Directory, 2> directories_;
    Status status_ = Status::Ok;
};

}  // namespace sealomega
