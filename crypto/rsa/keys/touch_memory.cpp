/*
 * Reads the files of a board or key through the function table of a loaded driver. A device starts
 * with a two-byte signature, followed by five-byte directory entries that give the tag, length and
 * address of each file. All memory access goes through read(), while directories_ keeps for each
 * device the place in its directory and whether its files are scrambled. load() and open() come
 * first, and a scrambled key also needs readKeyNumber() before readFile(), since its number seeds
 * the unscrambling.
 */
#include "crypto/rsa/keys/touch_memory.h"

#include "kernel/data/binding/binding.h"
#include "kernel/script/pseudo_random.h"
#include "platform/os/byte_order.h"

#include <algorithm>
#include <utility>

namespace sealomega {
namespace {

constexpr std::uint16_t kPlainSignature = 0x7A5E;
constexpr std::uint16_t kScrambledSignature = 0x75AE;
constexpr std::size_t kSignatureSize = 2;
constexpr std::size_t kEntrySize = 5;
constexpr std::size_t kLongestTransfer = 32;
constexpr std::size_t kAddressSpace = 0x10000;

// Far more than any device has room for; a damaged directory need not have an end.
constexpr std::size_t kMostEntries = 512;

std::uint16_t wordAt(std::string_view bytes, std::size_t offset)
{
    return platform::getLittleEndian(bytes, offset, sizeof(std::uint16_t));
}

void unscramble(std::string& bytes, std::span<const std::uint8_t, 2> numberEnd)
{
    // Both bytes count as signed: devices in use were written so.
    const auto high = static_cast<std::int8_t>(numberEnd[0]);
    // For the bytes 01 FF the seed is 256 - 1 = 255; taken as unsigned, they would give 511 and
    // another sequence.
    const auto low = static_cast<std::int8_t>(numberEnd[1]);
    // Seeding anew for each call makes the files independent of the order of reading, but the
    // bytes must start at the beginning of a file.
    core::zbr_srand(static_cast<std::uint16_t>(high * 256 + low));
    for (char& byte : bytes)
        byte = static_cast<char>(byte ^ (core::zbr_random(255) + 1));
}

}  // namespace

const contracts::TmDriverTable* loadTmDriver(std::string_view file)
{
    auto* load = file.empty() ? nullptr : core::getFunction(file, contracts::kTmLoad);
    return load ? load() : nullptr;
}

bool TouchMemory::load(std::string_view driverFile)
{
    release();
    driver_ = loadTmDriver(driverFile);
    return driver_ != nullptr;
}

void TouchMemory::release()
{
    // The pointer is cleared before the driver is released, so a second release(), such as the
    // destructor's, does nothing to it. The directories go too, or firstEntry() would skip the
    // signature of a device reached through the next driver.
    if (const auto* driver = std::exchange(driver_, nullptr))
        driver->release();
    directories_ = {};
}

bool TouchMemory::open(int port)
{
    if (!driver_)
        return report(Status::NoDriver);
    driver_->WSetPort(port);
    // The board number is kept, because its last two bytes seed the unscrambling of board files.
    return report(driver_->GetNumBIOS(boardNumber_) == contracts::kTmOk ? Status::Ok : Status::NoAnswer);
}

bool TouchMemory::readKeyNumber()
{
    if (!driver_)
        return report(Status::NoDriver);
    return report(driver_->GetNumIdE(keyNumber_) == contracts::kTmOk ? Status::Ok : Status::NoAnswer);
}

bool TouchMemory::holdsRegistrations() const
{
    return driver_ && (driver_->info->features & contracts::kTmHoldsRegistrations) != 0;
}

std::string_view TouchMemory::keyNumber() const
{
    return {reinterpret_cast<const char*>(keyNumber_.data()), keyNumber_.size()};
}

std::optional<std::string> TouchMemory::read(Device device, std::size_t address, std::size_t count)
{
    // The sum is a size_t, so it does not wrap at 16 bits: address FFF0 with 16 bytes just fits,
    // while 17 bytes give ReadError before the driver is called.
    if (!report(!driver_ ? Status::NoDriver : address + count > kAddressSpace ? Status::ReadError : Status::Ok))
        return std::nullopt;

    const auto readMemory = device == Device::Key ? driver_->ReadMemE : driver_->ReadMemI;
    std::string bytes(count, '\0');
    const std::span buffer(reinterpret_cast<std::uint8_t*>(bytes.data()), count);
    // A count of 40 is read as 32 bytes and then 8. A count of 0 makes no transfer and gives an
    // empty string. If any piece fails, the pieces already read are dropped.
    for (std::size_t done = 0; done < count; done += kLongestTransfer) {
        const auto piece = buffer.subspan(done, std::min(kLongestTransfer, count - done));
        if (readMemory(piece, static_cast<std::uint16_t>(address + done)) != contracts::kTmOk) {
            report(Status::ReadError);
            return std::nullopt;
        }
    }
    return bytes;
}

std::optional<DirectoryEntry> TouchMemory::firstEntry(Device device)
{
    // The position stays 0 until an entry has been read, so a bad signature is checked again at
    // the next call. After that, the walk restarts without reading the signature.
    if (directoryOf(device).position == 0 && !readSignature(device))
        return std::nullopt;
    return readEntry(device, kSignatureSize);
}

std::optional<DirectoryEntry> TouchMemory::nextEntry(Device device)
{
    const Directory& directory = directoryOf(device);
    // Without a successful firstEntry() there is nothing to continue from, and the status stays as
    // it was.
    if (directory.position == 0)
        return std::nullopt;
    // Positions run 2, 7, 12 and so on, and a walk past 512 * 5 = 2560 ends with ReadError.
    // Reaching the End entry gives EndOfDirectory instead, which lets a caller tell a missing file
    // from a failed read.
    if (directory.tag == Tag::End || directory.position > kMostEntries * kEntrySize) {
        report(directory.tag == Tag::End ? Status::EndOfDirectory : Status::ReadError);
        return std::nullopt;
    }
    return readEntry(device, directory.position + kEntrySize);
}

std::optional<DirectoryEntry> TouchMemory::find(Device device, Tag tag)
{
    // Starts again from the first entry and moves the position that nextEntry() uses, so a search
    // inside a walk over the same device would disturb that walk.
    auto entry = firstEntry(device);
    while (entry && entry->tag != tag)
        entry = nextEntry(device);
    return entry;
}

std::optional<std::string> TouchMemory::readFile(Device device, const DirectoryEntry& entry)
{
    auto bytes = read(device, entry.address, entry.length);
    // Only file contents are unscrambled; the signature and the directory are used as read.
    if (bytes && directoryOf(device).scrambled)
        unscramble(*bytes, device == Device::Key ? std::span(keyNumber_).last<2>() : std::span(boardNumber_).last<2>());
    return bytes;
}

bool TouchMemory::readSignature(Device device)
{
    const auto bytes = read(device, 0, kSignatureSize);
    if (!bytes)
        return false;
    const std::uint16_t signature = wordAt(*bytes, 0);
    directoryOf(device).scrambled = signature == kScrambledSignature;
    return report(signature == kPlainSignature || signature == kScrambledSignature ? Status::Ok : Status::BadSignature);
}

std::optional<DirectoryEntry> TouchMemory::readEntry(Device device, std::size_t position)
{
    const auto bytes = read(device, position, kEntrySize);
    if (!bytes)
        return std::nullopt;
    // The bytes 21 34 01 00 02 give SecretRing, length 0x0134 = 308 and address 0x0200.
    const DirectoryEntry entry{static_cast<Tag>(bytes->front()), wordAt(*bytes, 1), wordAt(*bytes, 3)};
    // The position moves only after a successful read, so a failed one leaves the walk at the
    // entry before.
    directoryOf(device).position = position;
    directoryOf(device).tag = entry.tag;
    return entry;
}

}  // namespace sealomega
