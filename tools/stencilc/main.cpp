// Compiles report scripts into report forms, each beside its source.

#include "kernel/data/io/paths.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/path_resolver.h"
#include "tools/stencilc/compiler.h"

#include <iostream>

namespace {

using stencilc::Fault;
using stencilc::ScriptError;

enum ExitCode { kSuccess = 0, kFailure = 1, kWrongUsage = 2 };

constexpr std::size_t kLongestExtension = 3;
constexpr std::string_view kUsage = "\nUsage: STENCILC <Source File(s)>  [ Extension ]\n\n"
                                    "  - You can use name with * and ? to compile more than 1 file\n\n";

void say(std::string_view text)
{
    std::cout << platform::toUtf8(text) << std::flush;
}

// The whole script is compiled before writeFile is called, so a script with a fault leaves no
// output and does not touch one from an earlier run.
void compileFile(const std::string& source, const std::string& output)
{
    const auto text = platform::readFile(source);
    if (!text)
        throw ScriptError{Fault::CannotOpen, source};
    // The comparison comes first and stops the write when both names lead to one file; the script
    // would otherwise be replaced by its own form.
    if (platform::isSameFile(source, output) ||
        !platform::writeFile(output, core::sds::encode(stencilc::compileScript(*text))))
        throw ScriptError{Fault::CannotWrite, output};
}

ExitCode compileAll(const std::string& pattern, const std::string& extension)
{
    const std::string folder = core::getFilePath(pattern);
    int compiled = 0;
    int failed = 0;
    for (const platform::FileInfo& file : platform::listFolder(folder, core::getFileName(pattern))) {
        if (file.isFolder)
            continue;
        const std::string source = folder + file.name;
        // The name is cut at its first dot, so A.B.C becomes A.SDS; without a dot, find gives npos
        // and substr keeps the whole name.
        const std::string output = folder + file.name.substr(0, file.name.find('.')) + '.' + extension;
        say(formatText("\nCompiling %s to %s ... ", source, output));
        // A fault ends only this file: it is printed and counted, and the loop goes on with the
        // next one.
        try {
            compileFile(source, output);
            say(" Ok.\n");
            ++compiled;
        } catch (const ScriptError& error) {
            say(error.message() + '\n');
            ++failed;
        }
    }

    // Also true when the pattern matches nothing but folders, as those are skipped uncounted.
    if (compiled + failed == 0) {
        say("\n\tFile(s) not found\n\n");
        return kFailure;
    }
    if (failed > 0)
        say(formatText("\n\t%d error(s) detected", failed));
    say(formatText("\n\t%d file(s) compiled\n\n", compiled));
    return failed > 0 ? kFailure : kSuccess;
}

}  // namespace

int main(int argc, char** argv)
{
    say(formatText("\n\tStencil Document Script Compiler version 1.00\n\tStencil Document Script Language version %s\n",
                   core::sds::kLanguageVersion));
    if (argc != 2 && argc != 3) {
        say(kUsage);
        return kWrongUsage;
    }
    // Converted before its length is checked, so that a Cyrillic letter counts as one DOS byte and
    // not as two of UTF-8.
    const std::string extension = argc == 3 ? platform::dosFromUtf8(argv[2]) : "SDS";
    if (extension.size() > kLongestExtension) {
        say(formatText("\nError: Illegal extension : %s\n%s", extension, kUsage));
        return kWrongUsage;
    }
    return compileAll(platform::storedPath(argv[1]), extension);
}
