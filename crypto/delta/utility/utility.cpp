/*
 * Turns each operation into one run of the external program and keeps what it printed. `sign` and
 * `decrypt` go straight from `commandLine` to `run`; `encrypt` and `verify` rewrite a file in
 * place, so they first copy it to a scratch file that serves as input. `run` replaces `output_`,
 * from which `signedBy` answers, so ask it right after the `verify` it concerns.
 */
#include "crypto/delta/utility/utility.h"

#include "account/user.h"
#include "crypto/providers/shared/row_files.h"
#include "platform/os/file_error.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/library.h"
#include "platform/os/path_resolver.h"
#include "platform/os/process.h"
#include "tools/certutil/output/signer_lines.h"

#include <system_error>

namespace sealdelta {
namespace {

constexpr std::string_view kProgram = "certutil";
constexpr std::string_view kLog = "cpki1utl.log";

std::string realPath(std::string_view storedPath)
{
    return platform::resolvePath(storedPath).string();
}

// Keeps the separator and accepts both kinds: "out/letter.txt" gives "out/", while "letter.txt"
// gives an empty string.
std::string folderOf(std::string_view path)
{
    const std::size_t end = path.find_last_of("\\/");
    return std::string(end == std::string_view::npos ? std::string_view() : path.substr(0, end + 1));
}

}  // namespace

Utility::Utility(std::string program, std::string log, providers::Attendance attendance)
    : program_(std::move(program)), log_(std::move(log)), attendance_(attendance)
{}

Utility Utility::installed(providers::Attendance attendance)
{
    // The names are joined without a separator, so both folders have to end in one.
    return Utility(platform::programFolder() + std::string(kProgram), account::getUserPath() + std::string(kLog),
                   attendance);
}

std::vector<std::string> Utility::commandLine(std::string_view operation, const WinText& profile,
                                              std::string_view input, std::string_view output)
{
    std::vector<std::string> arguments{std::string(operation)};
    // For an empty profile the whole pair is left out, not passed with an empty value; the utility
    // then uses its default profile.
    if (!profile.empty())
        arguments.insert(arguments.end(), {"-profile", platform::toUtf8(profile)});
    arguments.insert(arguments.end(), {"-in", realPath(input), "-out", realPath(output)});
    return arguments;
}

int Utility::run(std::vector<std::string> arguments)
{
    // Cleared before the start, so that a program that can't be started doesn't leave the previous
    // run's signers for `signedBy` to find.
    output_.clear();
    const auto result = platform::runProcess({.program = program_, .arguments = std::move(arguments)});
    if (!result) {
        // The error number is read first, before another system call can change it.
        const std::string reason = std::system_category().message(platform::lastErrorNumber());
        report(attendance_,
               reason.empty()
                   ? formatText("Ошибка при операции %s.\nОписание ошибки отсутствует ... :("_dos, "CreateProcess")
                   : formatText("Ошибка при операции %s.\nОписание ошибки: %s"_dos, "CreateProcess",
                                platform::dosFromUtf8(reason)));
        return kNotStarted;
    }
    // Kept whatever the exit code is, so a failed run can be looked into as well.
    output_ = result->output;
    // The log only helps whoever looks into a failure: the run does not depend on it.
    std::ignore = platform::writeFile(log_, output_);
    return result->exitCode;
}

int Utility::sign(std::string_view input, std::string_view output, const WinText& profile)
{
    return run(commandLine("-sign", profile, input, output));
}

int Utility::encrypt(std::string_view file, std::string_view recipientSubject, const WinText& profile)
{
    // Input and output would otherwise be one file, overwritten while it is read. The copy lies in
    // the file's own folder and goes when the function returns, also after a failure.
    providers::ScratchFile copy(folderOf(file));
    if (!platform::copyFile(file, copy.path()))
        return kNotStarted;
    // The copy is the input and the original path the output; swapping them would lose the result
    // with the scratch file.
    auto arguments = commandLine("-encrypt", profile, copy.path(), file);
    // The subject arrives in cp866, but the program's arguments are UTF-8.
    arguments.insert(arguments.end(), {"-recsubj", platform::toUtf8(recipientSubject)});
    return run(std::move(arguments));
}

int Utility::decrypt(std::string_view input, std::string_view output, const WinText& profile)
{
    return run(commandLine("-decrypt", profile, input, output));
}

int Utility::verify(std::string_view file, const WinText& profile)
{
    // The utility deletes the copy itself; the scratch file removes it should the utility not get so far.
    providers::ScratchFile copy(folderOf(file));
    if (!platform::copyFile(file, copy.path()))
        return kNotStarted;
    auto arguments = commandLine("-verify", profile, copy.path(), file);
    // Stands after the common arguments and concerns the input, which is the copy and not the
    // caller's file.
    arguments.insert(arguments.end(), {"-delete", "1"});
    return run(std::move(arguments));
}

bool Utility::signedBy(std::string_view subject) const
{
    // `output_` is UTF-8, so the cp866 subject is converted before the two are compared.
    return certutil::signedBy(output_, platform::toUtf8(subject));
}

}  // namespace sealdelta
