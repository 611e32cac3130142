/*
 * Counts the writes, syncs, truncations and deletions this process makes on files and, at a chosen
 * one, ends the process or calls a function. The system calls defined at the end report to event()
 * before they pass the call on, so at a kill that call is not made. dieAtFileEvent() and
 * pauseAtFileEvent() start the countdown; runAtEachKillPoint() runs one transaction in a second
 * process for each point, one event later each time, until a run ends by itself.
 */
#include "platform/records/tests/fault_points.h"

#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>

// The executable's own definitions of these come before the system library's, for SQLite too; each passes the call on.

namespace records::test {
namespace {

constexpr int kMostPoints = 5000;
constexpr int kDied = 86;

int eventsLeft = 0;
std::function<void()> pausing;

// Pipes, sockets and terminals are not counted, nor is a descriptor that fstat refuses.
bool isFile(int descriptor)
{
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

void event(bool ofFile)
{
    if (eventsLeft > 0 && ofFile && --eventsLeft == 0) {
        // _Exit runs no destructors or exit handlers, so nothing is flushed or tidied up on the
        // way out. The counter is already zero when `pausing` runs, so file calls made in there
        // are not counted.
        if (!pausing)
            std::_Exit(kDied);
        pausing();
    }
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void dieAtFileEvent(int count)
{
    eventsLeft = count;
    // An empty function is what makes event() die; one left from an earlier pause would keep the
    // process alive.
    pausing = nullptr;
}

void pauseAtFileEvent(int count, std::function<void()> pause)
{
    eventsLeft = count;
    pausing = std::move(pause);
}

int runAtEachKillPoint(const KillPoints& points)
{
    for (int killAt = 1; killAt <= kMostPoints; ++killAt) {
        points.prepare();
        ::test::SecondProcess process([&](::test::Peer& test) {
            test.await();
            const bool done = points.run(killAt);
            test.signal();
            test.await();
            return done;
        });
        if (points.meanwhile)
            points.meanwhile();
        process.signal();
        const bool ended = process.await();
        if (ended)
            EXPECT_TRUE(process.finish()) << "at point " << killAt;
        else
            process.kill();
        points.check(ended);
        // The run that ends by itself was not killed: if the eighth ends, seven points were met
        // and 7 is returned.
        if (ended || testing::Test::HasFatalFailure())
            return killAt - 1;
    }
    ADD_FAILURE() << "the transaction never ended";
    return kMostPoints;
}

}  // namespace records::test

using records::test::event;
using records::test::isFile;
using records::test::next;

extern "C" {

ssize_t write(int descriptor, const void* bytes, size_t size)
{
    static const auto call = next<ssize_t (*)(int, const void*, size_t)>("write");
    event(records::test::eventsLeft > 0 && isFile(descriptor));
    return call(descriptor, bytes, size);
}

ssize_t pwrite64(int descriptor, const void* bytes, size_t size, off64_t offset)
{
    static const auto call = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    event(records::test::eventsLeft > 0 && isFile(descriptor));
    return call(descriptor, bytes, size, offset);
}

int fsync(int descriptor)
{
    static const auto call = next<int (*)(int)>("fsync");
    event(records::test::eventsLeft > 0 && isFile(descriptor));
    return call(descriptor);
}

int fdatasync(int descriptor)
{
    static const auto call = next<int (*)(int)>("fdatasync");
    event(records::test::eventsLeft > 0 && isFile(descriptor));
    return call(descriptor);
}

int ftruncate64(int descriptor, off64_t size) noexcept
{
    static const auto call = next<int (*)(int, off64_t)>("ftruncate64");
    event(records::test::eventsLeft > 0 && isFile(descriptor));
    return call(descriptor, size);
}

int unlink(const char* path) noexcept
{
    static const auto call = next<int (*)(const char*)>("unlink");
    event(true);
    return call(path);
}

}  // extern "C"
