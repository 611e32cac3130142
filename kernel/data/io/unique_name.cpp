#include "kernel/data/io/unique_name.h"

#include "kernel/data/io/paths.h"
#include "kernel/data/io/share.h"
#include "platform/os/byte_order.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

#include <ctime>
#include <utility>

namespace core {
namespace {

constexpr std::string_view kCounterName = "counter.dat";
constexpr std::int64_t kLockOffset = 100;
constexpr int kLockRetries = 50;
constexpr std::uint32_t kRequestNumbers = 100'000;
constexpr std::time_t kTemporaryNumbers = 100'000'000;
constexpr std::size_t kCounterSize = 4;

struct HeldCounter {
    platform::File file;
    std::uint32_t number;
    bool stored = false;  ///< whether the file held a number, or was made just now
};

thread_local std::optional<HeldCounter> heldCounter;

std::optional<HeldCounter> holdCounter(const std::string& folder)
{
    auto file = openShare(folder + std::string(kCounterName), platform::Access::ReadWrite, ShareType::Exclusive,
                          platform::Create::IfMissing);
    if (!file || !lockShare(*file, kLockOffset, 1, kLockRetries))
        return std::nullopt;

    std::string stored(kCounterSize, '\0');
    const auto count = file->readAt(0, stored);
    if (!count)
        return std::nullopt;
    const bool had = *count == kCounterSize;
    return HeldCounter{std::move(*file), had ? platform::getLittleEndian(stored, 0, kCounterSize) : 0, had};
}

/// The counter's next free name, which it then stands on. `tried` counts the numbers passed, up to one round of all.
std::optional<std::string> drawFree(HeldCounter& counter, const std::string& prefix, std::uint32_t& tried)
{
    for (; tried < kRequestNumbers; ++tried) {
        counter.number = (counter.number + 1) % kRequestNumbers;
        std::string path = prefix + formatText("c%05d.req", counter.number);
        if (!platform::exists(path)) {
            ++tried;
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> makeAName(std::string_view folder)
{
    unlockAName(false);
    const std::string prefix = checkPath(folder);
    auto counter = holdCounter(prefix);
    std::uint32_t tried = 0;
    auto path = counter ? drawFree(*counter, prefix, tried) : std::nullopt;
    if (path)
        heldCounter = std::move(counter);
    return path;
}

void unlockAName(bool keep)
{
    if (heldCounter && keep)
        static_cast<void>(heldCounter->file.writeAt(0, platform::littleEndian(heldCounter->number, kCounterSize)));
    heldCounter.reset();
}

std::optional<std::string> makeCountedFile(std::string_view folder,
                                           const std::function<bool(const std::string& path)>& write)
{
    const auto path = makeAName(folder);
    const bool written = path && write(*path);
    unlockAName(written);
    return written ? path : std::nullopt;
}

std::optional<std::vector<std::string>> reserveNames(std::string_view folder, int count)
{
    unlockAName(false);
    const std::string prefix = checkPath(folder);
    auto counter = holdCounter(prefix);
    if (!counter)
        return std::nullopt;
    std::vector<std::string> paths;
    // Within one round of the numbers, as the names drawn are not there yet to be passed over.
    for (std::uint32_t tried = 0; std::ssize(paths) < count;) {
        auto path = drawFree(*counter, prefix, tried);
        if (!path)
            return std::nullopt;
        paths.push_back(std::move(*path));
    }
    // A counter made just now needs its name on the disk too, or a power cut would start it again from naught.
    const bool stored = counter->file.writeAt(0, platform::littleEndian(counter->number, kCounterSize)) &&
                        counter->file.sync() && (counter->stored || platform::syncFolder(prefix));
    return stored ? std::optional(std::move(paths)) : std::nullopt;
}

std::string makeUnicName(std::string_view folder, std::string_view extension)
{
    // Only a name that is seen to be taken is passed over: in a folder that we cannot read, none would ever be free.
    for (std::time_t number = std::time(nullptr);; ++number) {
        std::string path = checkPath(folder) + formatText("%08d.%s", number % kTemporaryNumbers, extension);
        if (!platform::fileInfo(path))
            return path;
    }
}

}  // namespace core
