/*
 * Puts its own versions of the file calls in front of the system's and lets a test decide what
 * happens at each of them. A changing call first checks whether anything is engaged, then goes
 * through shouldFail, which counts it and carries out the armed fault; only then is the real call
 * made and its result told to the watches. Reads take a separate way through one ReadHook and are
 * never counted. The two runners at the end of the test functions use this to repeat a step in
 * second processes, with the fault one event later each time. All state is process-wide, so a
 * fault armed in a second process leaves the test's own process alone.
 */
#include "tests/support/file_faults/file_faults.h"

#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

// The executable's own definitions of these calls come before the system library's, for every library of the process;
// each counts its event, then passes the call on, fails it, or ends the process.

namespace test {
namespace {

// The limit of both runners: a step that always meets another event ends as a test failure and not
// as an endless loop.
constexpr int kMostPoints = 20000;

enum class Fault { None, Die, Fail, Pause };

// The fault, its error number and its pause are plain fields, so arm() writes them only while
// eventsLeft is 0. The atomics are read on every call from whichever thread makes it.
struct Faults {
    // Events up to and including the one that the fault strikes; 0 or less when no fault is
    // waiting.
    std::atomic<int> eventsLeft{0};
    std::atomic<int> eventsSeen{0};
    Fault fault = Fault::None;
    int error = 0;
    std::function<void()> pause;
    std::atomic<bool> counting{false};
    // The number of entries in watches, kept apart so that a call can see that there are none
    // without taking the lock.
    std::atomic<int> watchers{0};
    std::mutex watching;
    // Guarded by watching. The address of the FileEventWatch is the key by which its destructor
    // finds its entry.
    std::vector<std::pair<const FileEventWatch*, std::function<void(const FileEvent&, long)>>> watches;
};

// Made at first use, because a library may write a file during static initialisation, before a
// global of this file would have been constructed.
Faults& faults()
{
    static Faults instance;
    return instance;
}

/// Whether anything looks at the calls now; when nothing does, they go straight through.
bool engaged()
{
    const Faults& state = faults();
    return state.eventsLeft.load(std::memory_order_relaxed) > 0 || state.watchers.load(std::memory_order_relaxed) > 0 ||
           state.counting.load(std::memory_order_relaxed);
}

// Keeps pipes, sockets and terminals out of the count, so output to a console does not move the
// points. `folder` is set only if fstat succeeds.
bool isFileOrFolder(int descriptor, bool& folder)
{
    if (!engaged())
        return false;
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return false;
    folder = S_ISDIR(status.st_mode);
    return S_ISREG(status.st_mode) || folder;
}

// The kernel's link gives the name the file has now, so after a rename it is the new one. The
// string is empty if the link cannot be read.
std::string pathOf(int descriptor)
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error).string();
}

// Resolves a name as the *at calls do: "b" in a folder open on /tmp/a gives /tmp/a/b, while an
// absolute name ignores the folder. A name relative to the working directory stays relative.
std::string pathAt(int folder, const char* name)
{
    if (name == nullptr)
        return {};
    if (name[0] == '/' || folder == AT_FDCWD)
        return name;
    return pathOf(folder) + "/" + name;
}

struct ReadHook {
    std::atomic<bool> on{false};
    std::atomic<bool> inside{false};  ///< a hook that reads sees its own reads go straight through
    std::string pathEnd;
    std::function<int(const std::string&, std::int64_t)> before;
};

ReadHook& readHook()
{
    static ReadHook instance;
    return instance;
}

/// Answers true when the read is to fail, with errno set. `offset` is -1 for a read at the file's position.
bool readFails(int descriptor, std::int64_t offset)
{
    ReadHook& hook = readHook();
    // The exchange both asks and claims: whoever finds `inside` already true goes straight
    // through. The flag belongs to the process, so reads on other threads pass unhooked too while
    // a hook runs.
    if (!hook.on.load(std::memory_order_relaxed) || hook.inside.exchange(true))
        return false;
    struct stat status {};
    int error = 0;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const std::string path = pathOf(descriptor);
        if (path.ends_with(hook.pathEnd)) {
            // Moving by 0 from the current position only asks for it, so the hook learns where the
            // read will begin and the read still begins there.
            if (offset < 0)
                offset = lseek(descriptor, 0, SEEK_CUR);
            error = hook.before(path, offset);
        }
    }
    hook.inside = false;
    if (error == 0)
        return false;
    // Set last, since fstat, lseek and the hook itself may all change errno.
    errno = error;
    return true;
}

/// Counts the event; answers true when the call is to fail instead of being made, with errno set.
bool shouldFail()
{
    // Armed with 3, successive events get 3, 2 and 1 from fetch_sub, and the one that gets 1 is
    // struck. If two threads race for the last event, one gets 1 and the other 0, so the fault
    // comes once; the counter may then stand below 0.
    Faults& state = faults();
    state.eventsSeen.fetch_add(1, std::memory_order_relaxed);
    if (state.eventsLeft.load(std::memory_order_relaxed) <= 0 || state.eventsLeft.fetch_sub(1) != 1)
        return false;
    switch (state.fault) {
    case Fault::Die:
        // Leaves without destructors, exit handlers or the flushing of stdio buffers, so data that
        // the program had not yet handed to the kernel is lost, as in a kill.
        std::_Exit(kDiedAtFileEvent);
    case Fault::Fail:
        errno = state.error;
        return true;
    case Fault::Pause:
        if (state.pause)
            state.pause();
        return false;
    case Fault::None:
        break;
    }
    return false;
}

bool watched()
{
    return faults().watchers.load(std::memory_order_relaxed) > 0;
}

// Watchers run with the lock held. A watcher that wrote a file would come back here on the same
// thread and wait for itself, as would one that made or destroyed a FileEventWatch.
void tell(const FileEvent& event, long result)
{
    Faults& state = faults();
    const std::lock_guard hold(state.watching);
    for (const auto& [watch, watcher] : state.watches)
        watcher(event, result);
}

// RTLD_NEXT finds the definition that comes after this one in the search order; a plain lookup by
// name would find the function here and call it without end. Each caller keeps the answer in a
// static, so the search is made once.
template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Disarms first and sets the count last, so that a call on another thread never meets a waiting
// fault whose fields are half written. With a count of 0 it stays disarmed.
void arm(int count, Fault fault, int error, std::function<void()> pause)
{
    Faults& state = faults();
    state.eventsLeft = 0;
    state.fault = fault;
    state.error = error;
    state.pause = std::move(pause);
    state.eventsLeft = count;
}

/// What a second process tells of its run, through memory that the fork shares.
struct FailRun {
    bool succeeded = false;
    bool failureCame = false;
};

}  // namespace

void dieAtFileEvent(int count)
{
    arm(count, Fault::Die, 0, nullptr);
}

void failAtFileEvent(int count, int error)
{
    arm(count, Fault::Fail, error, nullptr);
}

void pauseAtFileEvent(int count, std::function<void()> pause)
{
    arm(count, Fault::Pause, 0, std::move(pause));
}

// Ends only the armed fault; the event count, the watches and the read hook stay as they are.
void clearFileFaults()
{
    arm(0, Fault::None, 0, nullptr);
}

// Turns counting on, and it stays on. Before the first call, events are counted only while a fault
// waits or a watch lives. With `restart` the number is taken and set to 0 in one step, so no event
// falls between the two.
int fileEventsSince(bool restart)
{
    faults().counting = true;
    return restart ? faults().eventsSeen.exchange(0) : faults().eventsSeen.load();
}

FileEventWatch::FileEventWatch(std::function<void(const FileEvent&, long result)> watcher)
{
    Faults& state = faults();
    const std::lock_guard hold(state.watching);
    state.watches.emplace_back(this, std::move(watcher));
    ++state.watchers;
}

FileEventWatch::~FileEventWatch()
{
    // Takes the lock that tell() holds during its round, so a watcher still running on another
    // thread is finished before its entry goes.
    Faults& state = faults();
    const std::lock_guard hold(state.watching);
    std::erase_if(state.watches, [this](const auto& watch) { return watch.first == this; });
    --state.watchers;
}

FileReadHook::FileReadHook(std::string pathEnd, std::function<int(const std::string&, std::int64_t)> before)
{
    ReadHook& hook = readHook();
    hook.pathEnd = std::move(pathEnd);
    hook.before = std::move(before);
    // Switched on only after the path and the function are in place, since readFails looks at them
    // as soon as it sees this.
    hook.on = true;
}

FileReadHook::~FileReadHook()
{
    ReadHook& hook = readHook();
    hook.on = false;
    hook.before = nullptr;
}

// Each round prepares the files, starts a second process and lets it die one event later than the
// last. A step with three events dies at 1, 2 and 3, ends by itself in the fourth round, and the
// answer is 3.
int runAtEachKillPoint(const KillPoints& points)
{
    for (int killAt = 1; killAt <= kMostPoints; ++killAt) {
        points.prepare();
        SecondProcess process([&](Peer& test) {
            // Holds the step back until `meanwhile` has run on the test's side, so the two do not
            // overlap.
            test.await();
            const bool done = points.run(killAt);
            // A step that ended has not used up its fault; left armed, it could strike a later
            // write of this process and look like one more point.
            clearFileFaults();
            test.signal();
            test.await();
            return done;
        });
        if (points.meanwhile)
            points.meanwhile();
        process.signal();
        // The signal sent after the step tells that it ended; a process that died at its event
        // never gets that far.
        const bool ended = process.await();
        if (ended)
            EXPECT_TRUE(process.finish()) << "at point " << killAt;
        else
            process.kill();
        {
            SCOPED_TRACE(testing::Message()
                         << (ended ? "ended, with no kill at point " : "killed at point ") << killAt);
            // Called after a kill and after a normal end alike, with a trace that names the point,
            // so a failure inside the check shows which round it belongs to.
            points.check(ended);
        }
        if (ended || testing::Test::HasFatalFailure())
            return killAt - 1;
    }
    ADD_FAILURE() << "the step never ended";
    return kMostPoints;
}

// Unlike a kill, a failed call lets the step go on and answer, so the process reports through
// shared memory what the step said and whether the fault came. With four events, rounds 1 to 4 are
// checked, the fifth meets no failure, and the answer is 4.
int runAtEachFailPoint(const FailPoints& points)
{
    // Shared and anonymous, so that what the second process writes is seen here; ordinary memory
    // would be copied at the fork and its changes lost.
    void* memory = mmap(nullptr, sizeof(FailRun), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        ADD_FAILURE() << "no shared memory for the runs";
        return 0;
    }
    auto* told = new (memory) FailRun;
    int failAt = 1;
    for (; failAt <= kMostPoints; ++failAt) {
        points.prepare();
        *told = FailRun{};
        SecondProcess process([&](Peer&) {
            told->succeeded = points.run(failAt, points.error);
            // Must be read before clearFileFaults(), which resets both values. The fault kind is
            // tested as well, because eventsLeft is also 0 when the step never armed anything.
            told->failureCame = faults().eventsLeft.load() <= 0 && faults().fault == Fault::Fail;
            clearFileFaults();
            return true;
        });
        EXPECT_TRUE(process.finish()) << "at point " << failAt;
        const FailRun run = *told;
        // No call failed, so the points are past the end of the step. This last round is not
        // handed to `check`, but the step itself has to succeed.
        if (!run.failureCame) {
            EXPECT_TRUE(run.succeeded) << "the step failed although no call did";
            break;
        }
        points.check(failAt, run.succeeded);
        if (testing::Test::HasFatalFailure())
            break;
    }
    munmap(memory, sizeof(FailRun));
    // Both breaks leave failAt within the limit, so only a loop that ran out of rounds gets here
    // with more.
    if (failAt > kMostPoints)
        ADD_FAILURE() << "the step never ended";
    return failAt - 1;
}

}  // namespace test

using test::FileCall;
using test::FileEvent;

namespace test {
namespace {

// Shared by fsync and fdatasync, which a watcher therefore cannot tell apart. Syncs of folders are
// counted too and marked as such in the event.
int syncDescriptor(int descriptor, int (*call)(int))
{
    bool folder = false;
    if (!test::isFileOrFolder(descriptor, folder))
        return call(descriptor);
    if (test::shouldFail())
        return -1;
    const int result = call(descriptor);
    if (test::watched()) {
        FileEvent event{FileCall::Sync, test::pathOf(descriptor)};
        event.ofFolder = folder;
        test::tell(event, result);
    }
    return result;
}

int truncateDescriptor(int descriptor, off64_t size, int (*call)(int, off64_t))
{
    bool folder = false;
    if (!test::isFileOrFolder(descriptor, folder))
        return call(descriptor, size);
    if (test::shouldFail())
        return -1;
    const int result = call(descriptor, size);
    // The new length travels in the event's offset field, so a file cut to 100 bytes shows offset
    // 100.
    if (test::watched())
        test::tell({FileCall::Truncate, test::pathOf(descriptor), {}, size}, result);
    return result;
}

// The way for calls that work on names. The real call comes as a function, so that calls with
// different parameters share the same order of count, call and tell. It does not ask engaged();
// its callers have done so.
int named(FileCall kind, std::string path, std::string target, const std::function<int()>& call)
{
    if (test::shouldFail())
        return -1;
    const int result = call();
    if (test::watched())
        test::tell({kind, std::move(path), std::move(target)}, result);
    return result;
}

// Asks engaged() before any string is built, so that an idle call costs little. A null name
// becomes an empty one for the event only; the real call still gets the pointer it was given.
int named(FileCall kind, const char* path, const char* target, const std::function<int()>& call)
{
    if (!test::engaged())
        return call();
    return named(kind, std::string(path ? path : ""), std::string(target ? target : ""), call);
}

}  // namespace

}  // namespace test

extern "C" {

ssize_t read(int descriptor, void* bytes, size_t size)
{
    static const auto call = test::next<ssize_t (*)(int, void*, size_t)>("read");
    return test::readFails(descriptor, -1) ? -1 : call(descriptor, bytes, size);
}

ssize_t pread64(int descriptor, void* bytes, size_t size, off64_t offset)
{
    static const auto call = test::next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    return test::readFails(descriptor, offset) ? -1 : call(descriptor, bytes, size, offset);
}

// Passes through the function above, so a read hook meets either name once.
ssize_t pread(int descriptor, void* bytes, size_t size, off_t offset)
{
    return pread64(descriptor, bytes, size, offset);
}

ssize_t write(int descriptor, const void* bytes, size_t size)
{
    static const auto call = test::next<ssize_t (*)(int, const void*, size_t)>("write");
    bool folder = false;
    if (!test::isFileOrFolder(descriptor, folder))
        return call(descriptor, bytes, size);
    if (test::shouldFail())
        return -1;
    // A write may take less than was asked: if 1000 of 4096 bytes were written, the event shows
    // those 1000, and after a failure none. The view points into the caller's buffer, so a watcher
    // that needs the bytes later must copy them.
    const ssize_t result = call(descriptor, bytes, size);
    if (test::watched())
        test::tell({FileCall::Write,
                    test::pathOf(descriptor),
                    {},
                    -1,
                    {static_cast<const char*>(bytes), result > 0 ? static_cast<size_t>(result) : 0}},
                   result);
    return result;
}

ssize_t pwrite64(int descriptor, const void* bytes, size_t size, off64_t offset)
{
    static const auto call = test::next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    bool folder = false;
    if (!test::isFileOrFolder(descriptor, folder))
        return call(descriptor, bytes, size, offset);
    if (test::shouldFail())
        return -1;
    const ssize_t result = call(descriptor, bytes, size, offset);
    if (test::watched())
        test::tell({FileCall::Write,
                    test::pathOf(descriptor),
                    {},
                    offset,
                    {static_cast<const char*>(bytes), result > 0 ? static_cast<size_t>(result) : 0}},
                   result);
    return result;
}

ssize_t pwrite(int descriptor, const void* bytes, size_t size, off_t offset)
{
    return pwrite64(descriptor, bytes, size, offset);
}

ssize_t writev(int descriptor, const struct iovec* pieces, int count)
{
    static const auto call = test::next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    bool folder = false;
    if (!test::isFileOrFolder(descriptor, folder))
        return call(descriptor, pieces, count);
    if (test::shouldFail())
        return -1;
    const ssize_t result = call(descriptor, pieces, count);
    // The pieces are not joined, so the event has no bytes; a watcher learns the length from the
    // result.
    if (test::watched())
        test::tell({FileCall::Write, test::pathOf(descriptor), {}, -1, {}}, result);
    return result;
}

int fsync(int descriptor)
{
    static const auto call = test::next<int (*)(int)>("fsync");
    return test::syncDescriptor(descriptor, call);
}

int fdatasync(int descriptor)
{
    static const auto call = test::next<int (*)(int)>("fdatasync");
    return test::syncDescriptor(descriptor, call);
}

int ftruncate64(int descriptor, off64_t size) noexcept
{
    static const auto call = test::next<int (*)(int, off64_t)>("ftruncate64");
    return test::truncateDescriptor(descriptor, size, call);
}

int ftruncate(int descriptor, off_t size) noexcept
{
    return ftruncate64(descriptor, size);
}

int rename(const char* source, const char* target) noexcept
{
    static const auto call = test::next<int (*)(const char*, const char*)>("rename");
    return test::named(FileCall::Rename, source, target, [&] { return call(source, target); });
}

int renameat(int sourceFolder, const char* source, int targetFolder, const char* target) noexcept
{
    static const auto call = test::next<int (*)(int, const char*, int, const char*)>("renameat");
    // Asked here as well, since finding the folders' paths reads links in /proc, which an idle
    // call should not pay for.
    if (!test::engaged())
        return call(sourceFolder, source, targetFolder, target);
    return test::named(FileCall::Rename, test::pathAt(sourceFolder, source), test::pathAt(targetFolder, target),
                       [&] { return call(sourceFolder, source, targetFolder, target); });
}

int renameat2(int sourceFolder, const char* source, int targetFolder, const char* target, unsigned flags) noexcept
{
    static const auto call = test::next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    if (!test::engaged())
        return call(sourceFolder, source, targetFolder, target, flags);
    // The flags reach the kernel but not the event, so a rename that exchanges two files looks to
    // a watcher like a plain one.
    return test::named(FileCall::Rename, test::pathAt(sourceFolder, source), test::pathAt(targetFolder, target),
                       [&] { return call(sourceFolder, source, targetFolder, target, flags); });
}

// Reported as a rename because it too gives a file a new name, though the source name stays.
int link(const char* source, const char* target) noexcept
{
    static const auto call = test::next<int (*)(const char*, const char*)>("link");
    return test::named(FileCall::Rename, source, target, [&] { return call(source, target); });
}

int unlink(const char* path) noexcept
{
    static const auto call = test::next<int (*)(const char*)>("unlink");
    return test::named(FileCall::Delete, path, nullptr, [&] { return call(path); });
}

int unlinkat(int folder, const char* path, int flags) noexcept
{
    static const auto call = test::next<int (*)(int, const char*, int)>("unlinkat");
    if (!test::engaged())
        return call(folder, path, flags);
    // The empty braces pick the overload that takes strings, which does not ask engaged() a second
    // time.
    return test::named(FileCall::Delete, test::pathAt(folder, path), {}, [&] { return call(folder, path, flags); });
}

int remove(const char* path) noexcept
{
    static const auto call = test::next<int (*)(const char*)>("remove");
    return test::named(FileCall::Delete, path, nullptr, [&] { return call(path); });
}

// Folders removed here, like files, are reported as Delete; the event's ofFolder is not set.
int rmdir(const char* path) noexcept
{
    static const auto call = test::next<int (*)(const char*)>("rmdir");
    return test::named(FileCall::Delete, path, nullptr, [&] { return call(path); });
}

ssize_t copy_file_range(int source, off64_t* sourceOffset, int target, off64_t* targetOffset, size_t size,
                        unsigned int flags)
{
    static const auto call =
        test::next<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int)>("copy_file_range");
    // Does not look at the kind of the descriptors, so a copy counts whatever they are. The event
    // gives both paths but neither offsets nor bytes; the length copied is the result.
    if (!test::engaged())
        return call(source, sourceOffset, target, targetOffset, size, flags);
    if (test::shouldFail())
        return -1;
    const ssize_t result = call(source, sourceOffset, target, targetOffset, size, flags);
    if (test::watched())
        test::tell({FileCall::Copy, test::pathOf(source), test::pathOf(target)}, result);
    return result;
}

}  // extern "C"
