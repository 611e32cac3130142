// Compiles scripts that are written in UTF-8, and tries them out.

#include "kernel/data/values/var_list.h"
#include "kernel/script/runtime/program_file.h"
#include "kernel/script/script_engine.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"

#include <iostream>
#include <span>
#include <vector>

namespace {

enum ExitCode { kSuccess = 0, kFailure = 1, kWrongUsage = 2 };

constexpr std::string_view kUsage = "Usage: qolc SOURCE -o OUT          compile a UTF-8 script\n"
                                    "       qolc --run FILE [ARG...]    run main of a source or a compiled file\n";

/// The engine starts its messages with a line end; a terminal wants it at their end.
class Messages {
public:
    Messages()
    {
        core::_setProgramMessage([this](std::string_view piece) { text_ += piece; });
    }
    ~Messages() { core::_setProgramMessage(nullptr); }

    [[nodiscard]] ExitCode fail(std::string_view otherwise = {}) const
    {
        std::cerr << platform::toUtf8(text_.empty() ? otherwise : std::string_view(text_).substr(1)) << '\n';
        return kFailure;
    }

private:
    std::string text_;
};

ExitCode compile(const std::string& source, const std::string& output)
{
    Messages messages;
    if (platform::isSameFile(source, output))
        return messages.fail("The output would replace the source");
    const auto program = core::_buildProgram(source, {}, core::SourceEncoding::Utf8);
    return program && core::_saveProgram(program.get(), output) ? kSuccess : messages.fail();
}

ExitCode run(const std::string& file, std::span<const std::string_view> texts)
{
    Messages messages;
    const bool compiled = core::looksLikeProgramFile(platform::readFile(file).value_or(""));
    const auto program =
        compiled ? core::_loadProgram(file) : core::_buildProgram(file, {}, core::SourceEncoding::Utf8);
    if (!program)
        return messages.fail("The program file is incomplete");

    core::VarList arguments;
    for (const std::string_view text : texts)
        arguments.add(platform::dosFromUtf8(text));
    core::DField result(core::FT_STRING);
    if (!core::_runProgram(program.get(), "main", &result, &arguments))
        return messages.fail(core::_getRunError(program.get()));

    if (const std::string text = result.asString(); !text.empty())
        std::cout << platform::toUtf8(text) << '\n';
    return kSuccess;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    if (words.size() >= 2 && words[0] == "--run")
        return run(platform::storedPath(words[1]), std::span(words).subspan(2));
    if (words.size() == 3 && words[1] == "-o")
        return compile(platform::storedPath(words[0]), platform::storedPath(words[2]));
    std::cerr << kUsage;
    return kWrongUsage;
}
