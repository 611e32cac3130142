#pragma once

// Two pseudo-terminals joined by socat, for the independent ZMODEM tools at one end.

#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "tests/support/folders.h"

#include <csignal>
#include <thread>

namespace test {

class SocatLine {
public:
    explicit SocatLine(const TempFolder& folder)
        : near(folder.path("near")), far(folder.path("far")), pidFile_(folder.path("socat.pid"))
    {
        removeNames();
        socat_ = std::thread([this] {
            (void)platform::runProcess(platform::shellCommand("socat pty,raw,echo=0,link=" + near +
                                                              " pty,raw,echo=0,link=" + far + " & echo $! > " +
                                                              pidFile_ + "; wait"));
        });
        while (!platform::exists(near) || !platform::exists(far) || !platform::exists(pidFile_))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    ~SocatLine() { cut(); }

    /// Ends socat: whoever is still on the line sees it hang up.
    void cut()
    {
        if (!socat_.joinable())
            return;
        if (const auto pid = platform::readFile(pidFile_))
            ::kill(std::stoi(*pid), SIGTERM);
        socat_.join();
        removeNames();
    }

    /// Runs a command line in the folder with its input and output on the far end, to its end.
    [[nodiscard]] std::optional<platform::ProcessResult> runAtFarEnd(const std::string& commandLine,
                                                                     const std::string& folder) const
    {
        return platform::runProcess(
            platform::shellCommand("cd " + folder + " && " + commandLine + " <" + far + " >" + far));
    }

    const std::string near;
    const std::string far;

private:
    void removeNames() const
    {
        for (const std::string& name : {near, far, pidFile_})
            platform::removeFile(name);
    }

    std::string pidFile_;
    std::thread socat_;
};

}  // namespace test
