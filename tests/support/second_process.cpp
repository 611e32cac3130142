/*
 * Forks a child that runs a test's function, with a socket pair between the two that carries one
 * byte per signal. The constructor waits for the child's first signal, so the inherited
 * descriptors are replaced before the test goes on. kill() and the destructor both end in
 * finish(), which reaps the child.
 */
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {
namespace {

constexpr int kLastInherited = 1023;

[[noreturn]] void runChild(int socket, const std::function<bool(Peer&)>& body) noexcept
{
    // Inherited descriptors would keep the test's locks alive after the test has let them go. Their numbers stay
    // taken, because the objects that own them may still close them.
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    for (int descriptor = STDERR_FILENO + 1; descriptor <= kLastInherited; ++descriptor) {
        // dup3 fails when both numbers are the same, so /dev/null itself is left out, as is the
        // child's own end of the line.
        if (descriptor != socket && descriptor != nothing && fcntl(descriptor, F_GETFD) != -1)
            dup3(nothing, descriptor, O_CLOEXEC);
    }

    Peer parent(socket);
    parent.signal();
    const bool passed = body(parent) && !testing::Test::HasFailure();
    std::fflush(nullptr);
    // _exit skips the exit handlers and static destructors copied from the test, so the output is
    // flushed by hand first.
    _exit(passed ? 0 : 1);
}

}  // namespace

void Peer::signal() const
{
    // Without the flag, a signal to a side that has gone would raise SIGPIPE and kill the sender.
    send(socket_, "!", 1, MSG_NOSIGNAL);
}

bool Peer::await() const
{
    char token = 0;
    return TEMP_FAILURE_RETRY(recv(socket_, &token, 1, 0)) == 1;
}

SecondProcess::SecondProcess(const std::function<bool(Peer&)>& body) : Peer(-1)
{
    int sockets[2];
    // Text still buffered at the fork would be printed by both processes.
    std::fflush(nullptr);
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0 || (pid_ = fork()) < 0)
        throw std::runtime_error("cannot start a second process");
    if (pid_ == 0)
        runChild(sockets[1], body);
    // With this copy open, the child's death would not end the parent's recv.
    close(sockets[1]);
    socket_ = sockets[0];
    await();  // until it has closed them
}

SecondProcess::~SecondProcess()
{
    kill();
    close(socket_);
}

bool SecondProcess::finish()
{
    if (pid_ < 0)
        return false;
    // The child's await() now returns false instead of blocking, which would leave waitpid waiting
    // too.
    shutdown(socket_, SHUT_WR);
    int status = -1;
    TEMP_FAILURE_RETRY(waitpid(pid_, &status, 0));
    pid_ = -1;
    // Zero means a normal exit with code 0; death by a signal gives another value.
    return status == 0;
}

void SecondProcess::kill()
{
    if (pid_ > 0)
        ::kill(pid_, SIGKILL);
    static_cast<void>(finish());
}

void dieOnWriteBeyond(std::uint64_t fileSize)
{
    std::signal(SIGXFSZ, [](int) { raise(SIGKILL); });
    const rlimit limit{fileSize, fileSize};
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace test
