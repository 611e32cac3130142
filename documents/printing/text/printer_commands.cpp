/*
 * Turns a command from a text into the flat list of keys that it sets, read from the sections of a
 * printer.ini. keysOf gives the command to a Resolver, which looks up its section, fills in the
 * arguments and goes down into the commands named there, adding keys in the order it meets them.
 */
#include "documents/printing/text/printer_commands.h"

#include "account/user.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"

namespace docdesk {
namespace {

constexpr int kMostNestedCommands = 64;

/// The arguments follow the command's name, each after a comma; an empty one counts, so that "T,Arial,,24" has 24
/// as its third.
std::string argument(std::string_view arguments, int number)
{
    for (int item = 1; arguments.starts_with(','); ++item) {
        arguments.remove_prefix(1);
        const std::string_view text = arguments.substr(0, arguments.find(','));
        if (item == number)
            return core::stripLeft(text);
        arguments.remove_prefix(text.size());
    }
    return {};
}

std::string valueOf(const core::SimplePair& key, std::string_view arguments)
{
    const std::string_view value = key.value;
    // A value is replaced if it begins with # and a digit, and then as a whole: "FACE,#1" stays as
    // it stands.
    if (value.size() < 2 || value[0] != '#' || !core::is_digit(value[1]))
        return key.value;
    return argument(arguments, core::leadingNumber(value.substr(1)));
}

struct Resolver {
    const core::SimpleTask& sections;
    std::vector<core::SimplePair> keys;
    int commandsLeft = kMostNestedCommands;

    void resolve(std::string_view command)
    {
        // The budget is shared by the whole walk, not kept per level: a section that names itself
        // twice would otherwise double the work at each level.
        if (command.empty() || --commandsLeft < 0)
            return;
        if (command.starts_with('@')) {
            keys.push_back({std::string(command), {}});
            return;
        }
        const std::string_view name = command.substr(0, command.find(','));
        for (const core::SimplePair& key : sections.record(name)) {
            const std::string value = valueOf(key, command.substr(name.size()));
            const bool isCommand = key.name.starts_with("Command");
            if (!isCommand)
                keys.push_back({key.name, value});
            // The key itself was added first, so its reader knows which font is meant before the
            // keys of the named section arrive.
            if (isCommand || key.name == "Font" || key.name == "Draw" || key.name == "Page")
                resolve(value);
        }
    }
};

}  // namespace

PrinterCommands PrinterCommands::ofUser()
{
    core::SimpleTask sections;
    return PrinterCommands(sections.readFile(account::getUserPath() + "printer.ini") ? std::move(sections)
                                                                                     : core::SimpleTask());
}

std::vector<core::SimplePair> PrinterCommands::keysOf(std::string_view command) const
{
    Resolver resolver{sections_};
    resolver.resolve(command);
    return std::move(resolver.keys);
}

}  // namespace docdesk
