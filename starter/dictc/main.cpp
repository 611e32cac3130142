// Makes a data dictionary folder from its text.

#include "kernel/data/io/paths.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "starter/dictc/dictionary_source.h"

#include <iostream>
#include <vector>

namespace {

enum ExitCode { kSuccess = 0, kFailure = 1, kMisused = 2 };

ExitCode compile(std::string_view sourcePath, std::string_view outputPath)
{
    const std::string source = platform::storedPath(std::string(sourcePath));
    // Made absolute so that a relative name such as "DICT" still has a parent folder to derive
    // below.
    const std::string output = platform::absolutePath(platform::storedPath(std::string(outputPath)));
    const std::optional<std::string> text = platform::readFile(source);
    if (!text) {
        std::cerr << sourcePath << ": cannot be read\n";
        return kFailure;
    }
    try {
        // "${DATA}" is the folder that holds the dictionary's own.
        const std::string folder = core::checkPath(output);
        // checkPath leaves a closing separator, which is cut first so that getFilePath yields the
        // parent: "/x/DATA/DICT/" becomes "/x/DATA/DICT" and then "/x/DATA/".
        const std::string data = core::getFilePath(folder.substr(0, folder.size() - 1));
        // Parsing finishes before writing starts, so a mistake in the text leaves an existing
        // folder as it was.
        dictc::writeDictionary(dictc::parseDictionary(*text, data), folder);
    } catch (const std::exception& error) {
        // No space after the colon: a SourceError begins with its line number, which gives
        // "wrong.dict:2: unknown type number".
        std::cerr << sourcePath << ":" << error.what() << '\n';
        return kFailure;
    }
    return kSuccess;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.size() == 3 && arguments[1] == "-o")
        return compile(arguments[0], arguments[2]);
    std::cerr << "usage: dictc SOURCE -o FOLDER   make the data dictionary in FOLDER\n";
    return kMisused;
}
