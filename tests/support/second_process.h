#pragma once

#include <cstdint>
#include <functional>

namespace test {

/// One end of the line between a test and its second process.
class Peer {
public:
    explicit Peer(int socket) : socket_(socket) {}

    /// Lets the other side's await() return.
    void signal() const;

    /// Waits for the other side's signal(). False when it has gone instead.
    bool await() const;

protected:
    int socket_;
};

/// Runs a function in a real second process, as another workstation would:
///
///     SecondProcess other([&](Peer& test) { auto file = open(path); test.signal(); test.await(); return !!file; });
///     other.await();  // now it holds the file
///     ...
///     EXPECT_TRUE(other.finish());
///
/// The process is a fork that keeps none of the test's open files, so it must open its own and use no window.
class SecondProcess : public Peer {
public:
    explicit SecondProcess(const std::function<bool(Peer&)>& body);

    /// Kills a process that is still running.
    ~SecondProcess();
    SecondProcess(const SecondProcess&) = delete;
    SecondProcess& operator=(const SecondProcess&) = delete;

    /// Ends its waiting and waits for it. True when the function returned true and none of its expectations failed.
    [[nodiscard]] bool finish();

    /// Ends it at once, as a power cut would.
    void kill();

private:
    int pid_ = -1;
};

/// For the second process: it dies in the middle of the first write that takes a file beyond this size.
void dieOnWriteBeyond(std::uint64_t fileSize);

}  // namespace test
