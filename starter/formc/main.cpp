/*
 * Command line of the form compiler: compiles a source into a file, or with --dump prints a
 * compiled form to standard output. Both ways go through one function that reads the input and
 * turns failures into a message on standard error and an exit code.
 */
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "starter/formc/form_compiler.h"

#include <iostream>

namespace {

constexpr int kFailed = 1;
constexpr int kMisused = 2;

// Returns the exit code, so that callers can report and leave in one statement.
int fail(std::string_view file, std::string_view complaint)
{
    std::cerr << file << ": " << complaint << '\n';
    return kFailed;
}

/// Without a target, prints the compiled form as text.
int convert(std::string_view input, std::optional<std::string_view> target)
{
    const std::optional<std::string> bytes = platform::readFile(platform::storedPath(input));
    if (!bytes)
        return fail(input, "cannot be read");
    try {
        // The stream is tested after the flush, so output that could not be written ends in exit
        // code 1.
        if (!target)
            return std::cout << formc::dumpForm(*bytes) << std::flush ? 0 : kFailed;
        // Compilation ends before the target is opened, so a refused source neither creates nor
        // changes it.
        const bool written = platform::writeFile(platform::storedPath(*target), formc::compileForm(*bytes));
        return written ? 0 : fail(*target, "cannot be written");
    } catch (const formdesk::FormError& error) {
        return fail(input, error.what());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.size() == 2 && arguments[0] == "--dump")
        return convert(arguments[1], std::nullopt);
    if (arguments.size() == 3 && arguments[1] == "-o")
        return convert(arguments[0], arguments[2]);

    std::cerr << "usage: formc SOURCE -o OUT   compile a form\n"
                 "       formc --dump FILE     print a compiled form as text\n";
    return kMisused;
}
