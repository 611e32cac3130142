#include "platform/os/restart.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char kOwnExecutable[] = "/proc/self/exe";
constexpr char kPipeVariable[] = "FRONTDESK_RESTART_PIPE";

/// The reading end of a pipe that holds the bytes, or -1.
int filledPipe(std::string_view bytes)
{
    int ends[2];
    if (bytes.size() > PIPE_BUF || ::pipe(ends) != 0)
        return -1;
    const bool written = ::write(ends[1], bytes.data(), bytes.size()) == std::ssize(bytes);
    ::close(ends[1]);
    if (written)
        return ends[0];
    ::close(ends[0]);
    return -1;
}

}  // namespace

void restartProgram(const std::vector<std::string>& arguments, std::optional<std::string_view> secret)
{
    const int pipe = secret ? filledPipe(*secret) : -1;
    if (pipe >= 0)
        ::setenv(kPipeVariable, std::to_string(pipe).c_str(), true);

    std::error_code error;
    std::string program = std::filesystem::read_symlink(kOwnExecutable, error);
    std::vector<char*> pointers{program.data()};
    for (const std::string& argument : arguments)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);

    // By its own name the process keeps that name; the link still works when the file has been replaced.
    std::fflush(nullptr);
    ::execv(program.c_str(), pointers.data());
    ::execv(kOwnExecutable, pointers.data());

    if (pipe >= 0) {
        ::close(pipe);
        ::unsetenv(kPipeVariable);
    }
}

std::optional<std::string> takeRestartSecret()
{
    const char* number = std::getenv(kPipeVariable);
    if (!number)
        return std::nullopt;
    const int pipe = std::atoi(number);
    ::unsetenv(kPipeVariable);

    struct stat status = {};
    if (::fstat(pipe, &status) != 0 || !S_ISFIFO(status.st_mode))
        return std::nullopt;

    std::string secret(PIPE_BUF, '\0');
    const ssize_t length = ::read(pipe, secret.data(), secret.size());
    ::close(pipe);
    if (length < 0)
        return std::nullopt;
    secret.resize(static_cast<std::size_t>(length));
    return secret;
}

}  // namespace platform
