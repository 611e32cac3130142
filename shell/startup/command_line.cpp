/*
 * Turns the program's arguments into StartOptions, choosing the meaning of each by its first
 * character. Every argument is copied before it is parsed, so wiping the original afterwards loses
 * nothing. When two arguments set the same option, the later one wins.
 */
#include "shell/startup/command_line.h"

#include "kernel/data/values/characters.h"
#include "platform/os/encoding.h"
#include "platform/os/path_resolver.h"

#include <cstring>

namespace shell {
namespace {

/// The same bytes as when the text is typed into a window.
std::string asTyped(std::string_view utf8)
{
    return WIN2DOS(platform::winFromUtf8(utf8));
}

std::string_view takeField(std::string_view& rest)
{
    // Without a comma the whole rest is the field, and min() keeps the removal within it: "4,0"
    // gives "4" and leaves "0", which then leaves nothing. Missing fields therefore come out
    // empty.
    const std::string_view field = rest.substr(0, rest.find(','));
    rest.remove_prefix(std::min(field.size() + 1, rest.size()));
    return field;
}

StartJob parseJob(std::string_view fields)
{
    // The order matters, as each takeField() moves on in the same text. A braced list is evaluated
    // from left to right, which the arguments of a call are not.
    return {
        .mode = StartMode{core::leadingNumber(takeField(fields))},
        .type = core::leadingNumber(takeField(fields)),
        .file = platform::storedPath(takeField(fields)),
        .keyName = asTyped(takeField(fields)),
        .keyPassword = asTyped(takeField(fields)),
    };
}

void applyToken(std::string_view token, StartOptions& options)
{
    const std::string_view value = token.substr(1);
    switch (token.front()) {
    case '@':
        options.person.name = asTyped(value);
        break;
    case '&':
        options.person.password = asTyped(value);
        break;
    case '-':
        options.installation = platform::storedPath(value);
        break;
    case '~':
        options.job = parseJob(value);
        // With type 0 the file field names the profile: "~4,0,DEFAULT" sets it to DEFAULT.
        if (options.job.type == 0)
            options.profile = options.job.file;
        break;
    default:
        options.profile = platform::storedPath(token);
    }
}

}  // namespace

StartOptions takeCommandLine(std::span<char* const> arguments)
{
    StartOptions options;
    for (char* argument : arguments) {
        std::string token = argument;
        std::erase(token, '"');
        if (token.find_first_not_of(' ') == token.npos)
            continue;

        applyToken(token, options);
        if (token.starts_with('&') || (token.starts_with('~') && !options.job.keyPassword.empty()))
            std::memset(argument, 0, std::strlen(argument));
    }
    return options;
}

}  // namespace shell
