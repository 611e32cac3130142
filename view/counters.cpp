#include "view/counters.h"

#include "account/user.h"
#include "kernel/data/io/file_device.h"
#include "kernel/data/io/share.h"
#include "kernel/data/taskfile/locked_rewrite.h"
#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/values/characters.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

#include <functional>
#include <list>

namespace wxf {
namespace {

/// Beside a counter that somebody holds: the value below which it may not be given back.
constexpr std::string_view kFloorSuffix = "_fix";
constexpr std::size_t kLongestKey = core::SimplePair::kMaxNameLength - kFloorSuffix.size();

constexpr std::string_view kSpoolMask = "*.s??";
constexpr std::size_t kSpoolSuffixLength = 4;
constexpr int kLastSpoolNumber = 99;

/// Changes the counters under the file's lock. Nothing is written when the change gives false.
bool changeCounters(const std::string& folder, const std::function<bool(core::SimpleRecord&)>& change)
{
    // The lock belongs to this very file, which every workstation waits on: it is rewritten in place from a whole
    // copy, never renamed, and a rewrite that a crash cut short is finished first (locked_rewrite.h). The lock is
    // taken in every share mode, as the unattended session changes the counters too.
    const std::string path = folder + "share.ini";
    core::FILE_DEVICE device;
    if (folder.empty() || !device.open(path, core::FileMode::SharedCreate) ||
        !core::lockForRewrite(*device.getHandle()) || !core::finishRewrite(*device.getHandle(), path))
        return false;
    const auto before = device.getHandle()->readAll();
    core::SimpleTask file;
    device.reset();
    if (!before || !file.read(device) || !change(file.setRec("Share")))
        return false;
    const auto after = file.toText();
    return after && core::rewrite(*device.getHandle(), path, *before, *after);
}

std::string withReplaced(std::string_view text, const std::function<bool(char)>& isUnfit)
{
    std::string result(text);
    std::ranges::replace_if(result, isUnfit, '_');
    return result;
}

/// A counter's name may end in a document's value, which need not be fit for a key.
std::string keyOf(std::string_view name)
{
    return withReplaced(name.substr(0, kLongestKey), [](unsigned char c) { return c <= ' ' || c == '=' || c == '['; });
}

std::string spoolStem(std::string_view key)
{
    return withReplaced(key, [](char c) { return platform::isSeparator(c) || c == ':' || c == '?'; });
}

/// The names of the spool files that a running program holds open. The others are removed.
std::vector<std::string> liveSpoolFiles(const std::string& folder, std::optional<std::string_view> stem)
{
    std::vector<std::string> live;
    for (const platform::FileInfo& file : platform::listFolder(folder, kSpoolMask)) {
        const std::string_view name = file.name;
        const bool isSpool = core::is_digit(name.back()) && core::is_digit(name[name.size() - 2]);
        const std::string_view itsStem = name.substr(0, name.size() - kSpoolSuffixLength);
        if (!isSpool || (stem && platform::foldedName(itsStem) != platform::foldedName(*stem)))
            continue;
        if (!platform::removeFile(folder + file.name))
            live.push_back(file.name);
    }
    return live;
}

/// One view's hold on a counter. Its open spool file tells all other holders about it.
struct Reservation {
    int scope = 0;
    std::string folder;
    std::string key;
    std::string spoolPath;
    std::optional<platform::File> spool;
    int value = 0;

    [[nodiscard]] std::string floorKey() const { return key + std::string(kFloorSuffix); }

    void raiseFloor(core::SimpleRecord& counters) const
    {
        if (counters.asInt(floorKey()) < value)
            counters.add(floorKey(), value);
    }

    void dropSpool()
    {
        if (std::exchange(spool, std::nullopt))
            platform::removeFile(spoolPath);
    }

    void settle(Settlement settlement)
    {
        changeCounters(folder, [&](core::SimpleRecord& counters) {
            dropSpool();
            if (!liveSpoolFiles(folder, spoolStem(key)).empty()) {
                if (settlement == Settlement::Commit)
                    raiseFloor(counters);
                return true;
            }
            const std::string floor = counters.asString(floorKey());
            if (settlement == Settlement::GiveBack && !floor.empty())
                counters.add(key, floor);
            counters.del(floorKey());
            return true;
        });
        dropSpool();
    }
};

struct Reservations {
    ~Reservations()
    {
        for (Reservation& reservation : all)
            reservation.settle(Settlement::GiveBack);
    }

    Reservation* find(std::string_view key)
    {
        const auto found =
            std::ranges::find_if(all, [&](const Reservation& one) { return one.scope == scope && one.key == key; });
        return found == all.end() ? nullptr : &*found;
    }

    /// Call under the lock.
    Reservation* add(const std::string& key, core::SimpleRecord& counters)
    {
        Reservation made{scope, account::getUserPath(), key, {}, {}};
        const bool isAlone = liveSpoolFiles(made.folder, spoolStem(key)).empty();
        for (int number = 1; !made.spool && number <= kLastSpoolNumber; ++number) {
            made.spoolPath = formatText("%s%s.s%02d", made.folder, spoolStem(key), number);
            made.spool = platform::File::open(made.spoolPath, {platform::Access::ReadWrite, platform::Create::New});
        }
        if (!made.spool)
            return nullptr;

        // A floor that nobody holds was left by a crash, perhaps after its numbers had been saved.
        if (isAlone || !counters.has(made.floorKey()))
            counters.add(made.floorKey(), counters.asInt(key));
        return &all.emplace_back(std::move(made));
    }

    void settleIf(Settlement settlement, const std::function<bool(const Reservation&)>& isMeant)
    {
        all.remove_if([&](Reservation& reservation) {
            if (reservation.scope != scope || !isMeant(reservation))
                return false;
            reservation.settle(settlement);
            return true;
        });
    }

    std::list<Reservation> all;
    int scope = 0;
};

Reservations& reservations()
{
    static Reservations instance;
    return instance;
}

/// Gives the counter a new value, worked out from its present one, and reserves that.
std::optional<int> reserve(std::string_view name, const std::function<int(int)>& nextValue)
{
    const std::string key = keyOf(name);
    Reservation* reservation = reservations().find(key);
    int value = 0;
    const bool stored = !key.empty() && changeCounters(account::getUserPath(), [&](core::SimpleRecord& counters) {
        if (!reservation)
            reservation = reservations().add(key, counters);
        value = nextValue(counters.asInt(key));
        counters.add(key, value);
        return reservation != nullptr;
    });
    if (!stored)
        return std::nullopt;
    return reservation->value = value;
}

}  // namespace

std::optional<std::string> getSharedValue(std::string_view name)
{
    const auto number = reserve(name, [](int last) { return static_cast<int>(static_cast<unsigned>(last) + 1); });
    return number ? std::optional(std::to_string(*number)) : std::nullopt;
}

bool setSharedSpec(std::string_view name, std::string_view number)
{
    return reserve(name, [&](int) { return core::leadingNumber(number); }).has_value();
}

void setSharedValue(Settlement settlement)
{
    reservations().settleIf(settlement, [](const Reservation&) { return true; });
}

void clearSharedValue(std::string_view name)
{
    reservations().settleIf(Settlement::GiveBack, [&](const Reservation& one) { return one.key == keyOf(name); });
}

void clearShareValue()
{
    if (core::getShareMode())
        liveSpoolFiles(account::getUserPath(), std::nullopt);
}

void keepDrawnNumbers()
{
    for (const Reservation& reservation : reservations().all) {
        if (reservation.scope != reservations().scope)
            continue;
        changeCounters(reservation.folder, [&](core::SimpleRecord& counters) {
            reservation.raiseFloor(counters);
            return true;
        });
    }
}

void rewindCounter(std::string_view name, int fallback)
{
    const Reservation* held = reservations().find(keyOf(name));
    // A counter that is past the reserved number was moved by someone who may have saved that number.
    reserve(name, [&](int present) { return held ? std::max(held->value, present) : fallback; });
}

CounterScope::CounterScope()
{
    ++reservations().scope;
}

CounterScope::~CounterScope()
{
    setSharedValue(Settlement::GiveBack);
    --reservations().scope;
}

}  // namespace wxf
