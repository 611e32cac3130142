#include "platform/os/process.h"

#include "platform/os/encoding.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/library.h"
#include "platform/os/path_resolver.h"
#include "platform/os/real_file.h"

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::string_view kProgramExtension = ".exe";
constexpr int kSignalExitBase = 128;

/// An absolute real path, or a bare name that is left to the PATH.
std::string locate(std::string program)
{
    const bool bare = program.find_first_of(kSeparators) == std::string::npos;
    const std::string folder = bare ? programFolder() : "";
    if (!isFile(folder + program) && foldedName(program).ends_with(kProgramExtension))
        program.resize(program.size() - kProgramExtension.size());
    if (bare && !isFile(folder + program))
        return toUtf8(program);
    return resolvePath(absolutePath(folder + program));
}

/// Without an output descriptor the program gets a session of its own, and so survives ours.
std::optional<pid_t> spawn(const Command& command, std::optional<int> output)
{
    std::vector<std::string> words = command.arguments;
    words.insert(words.begin(), locate(command.program));
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        posix_spawn_file_actions_adddup2(&actions, *output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, *output, STDERR_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // O_CLOEXEC alone would let go of our locks a moment after we have been told that the program runs.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!command.workFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, resolvePath(command.workFolder).c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, output ? 0 : POSIX_SPAWN_SETSID);

    pid_t child = 0;
    const int error = posix_spawnp(&child, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 || fail(error) ? std::optional(child) : std::nullopt;
}

std::string readToEnd(int descriptor)
{
    std::string text;
    char block[4096];
    for (ssize_t count = 0; (count = TEMP_FAILURE_RETRY(read(descriptor, block, sizeof block))) > 0;)
        text.append(block, count);
    return text;
}

int awaitExit(pid_t child)
{
    int status = 0;
    if (TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : kSignalExitBase + WTERMSIG(status);
}

}  // namespace

std::optional<ProcessResult> runProcess(const Command& command)
{
    int ends[2];
    if (!succeeded(pipe2(ends, O_CLOEXEC)))
        return std::nullopt;
    const auto [readEnd, writeEnd] = ends;

    const auto child = spawn(command, writeEnd);
    close(writeEnd);
    std::string output = readToEnd(readEnd);
    close(readEnd);
    if (!child)
        return std::nullopt;
    return ProcessResult{awaitExit(*child), std::move(output)};
}

bool startProcess(const Command& command)
{
    const auto child = spawn(command, std::nullopt);
    if (child)
        std::thread(awaitExit, *child).detach();
    return child.has_value();
}

Command shellCommand(std::string_view commandLine)
{
    return {.program = "/bin/sh", .arguments = {"-c", toUtf8(commandLine)}};
}

}  // namespace platform
