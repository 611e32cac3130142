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
    return HeldCounter{std::move(*file),
                       *count == kCounterSize ? platform::getLittleEndian(stored, 0, kCounterSize) : 0};
}

}  // namespace

std::optional<std::string> makeAName(std::string_view folder)
{
    unlockAName(false);
    const std::string prefix = checkPath(folder);
    auto counter = holdCounter(prefix);
    for (std::uint32_t tried = 0; counter && tried < kRequestNumbers; ++tried) {
        counter->number = (counter->number + 1) % kRequestNumbers;
        std::string path = prefix + formatText("c%05d.req", counter->number);
        if (!platform::exists(path)) {
            heldCounter = std::move(counter);
            return path;
        }
    }
    return std::nullopt;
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
