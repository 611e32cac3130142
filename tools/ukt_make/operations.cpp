/*
 * Signs, encrypts and decrypts through the crypto module's entry, either for one command or for
 * the steps of a configuration section. A section's step is turned into a pair of files, a letter
 * and its parties, and then takes the same path as a direct command. Zero means success
 * throughout; the first other code stops the section, after the failed step's output has been
 * dropped. The configuration is only referred to, so it must outlive the object.
 */
#include "tools/ukt_make/operations.h"

#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "tools/ukt_make/console.h"

#include <algorithm>

namespace ukt_make {
namespace {

using contracts::FileOperation;

// Puts 1, 2, 3 and so on into the pattern, up to the record's own count; a key with a higher
// number is not read. Empty values are skipped, so a gap in the numbers does not end the list.
std::vector<std::string> numbered(const core::SimpleRecord& step, std::string_view pattern)
{
    std::vector<std::string> values;
    for (int number = 1; number <= step.getCount(); ++number) {
        if (std::string value = step.asString(formatText(pattern, number)); !value.empty())
            values.push_back(std::move(value));
    }
    return values;
}

Parties partiesOf(const core::SimpleRecord& step, char command)
{
    // The signature's name and password are DOS text in the configuration and are converted,
    // unlike the peers, whose bytes are taken as they stand.
    Parties parties{DOS2WIN(step.asString("NAME")), DOS2WIN(step.asString("PASS")), {}};
    // The peers are named as the key files name them.
    if (command == 'e') {
        for (const std::string& recipient : numbered(step, "TO_USER_%d"))
            parties.peers.push_back(WinText::fromBytes(recipient));
    } else if (command == 'd') {
        parties.peers.push_back(WinText::fromBytes(step.asString("FROM_USER")));
    }
    return parties;
}

char commandOf(const core::SimpleRecord& step)
{
    // Only the first character counts, and its case matters. An empty command becomes a null
    // character, which matches no letter.
    const std::string command = step.asString("Command");
    return command.empty() ? '\0' : command.front();
}

bool isFileOperation(char command)
{
    return command == 's' || command == 'e' || command == 'd';
}

}  // namespace

int Operations::run(char command, const FilePair& files, const Parties& parties) const
{
    // The entry takes one flat list, and position gives the meaning: name, password, then the
    // peers. Encrypting for two recipients passes four texts.
    std::vector<WinText> params{parties.name, parties.password};
    params.insert(params.end(), parties.peers.begin(), parties.peers.end());
    const auto call = [&](FileOperation operation) {
        return entry_(static_cast<int>(operation), files.input, files.output, keys_.publicFolder, keys_.secretFolder,
                      params);
    };
    switch (command) {
    case 's':
        return call(FileOperation::Sign);
    case 'e':
        return call(FileOperation::Encrypt);
    case 'd':
        return call(FileOperation::Decrypt);
    }
    return 0;
}

bool Operations::findSection(std::string_view section) const
{
    if (config_.has(section))
        return true;
    say(formatText("Не найдена секция [%s]\n"_dos, section));
    return false;
}

bool Operations::takesCommandLineInput(std::string_view section) const
{
    // One such step is enough. Deleting steps do not count, although they have no InFile either.
    return std::ranges::any_of(config_.section(section), [](const core::SimpleRecord& step) {
        return isFileOperation(commandOf(step)) && step.asString("InFile").empty();
    });
}

int Operations::runSection(std::string_view section, const FilePair& files) const
{
    if (!findSection(section))
        return kRefused;
    for (const core::SimpleRecord& step : config_.section(section)) {
        const std::string in = step.asString("InFile");
        const std::string out = step.asString("OutFile");
        // Each side falls back to the command line by itself, which lets steps form a chain: the
        // first names only OutFile "tmp", the second only InFile "tmp", and together they lead
        // from the given input to the given output.
        const FilePair stepFiles{in.empty() ? files.input : in, out.empty() ? files.output : out};
        const char letter = commandOf(step);
        if (letter == 'u') {
            // The result of a deletion is ignored, so a file that is already gone does not stop
            // the section.
            for (const std::string& file : numbered(step, "Param%d"))
                platform::removeFile(file);
            continue;
        }
        // Checked before the module is called, so that the user is told the missing file's name.
        // An earlier step may have been meant to create it, so the check cannot be made for the
        // whole section in advance.
        if (isFileOperation(letter) && !platform::isFile(stepFiles.input)) {
            say(formatText(kNoInput, stepFiles.input));
            dropOutput(stepFiles);
            return kRefused;
        }
        if (const int code = run(letter, stepFiles, partiesOf(step, letter)); code != 0) {
            dropOutput(stepFiles);
            return code;
        }
        // Only a step that succeeded gives up its input.
        if (step.asInt("DeleteIn") != 0 && !platform::isSameFile(stepFiles.input, stepFiles.output))
            platform::removeFile(stepFiles.input);
    }
    return 0;
}

void dropOutput(const FilePair& files)
{
    // When a step works in place both names lead to one file, and deleting the output would
    // destroy the input.
    if (!platform::isSameFile(files.input, files.output))
        platform::removeFile(files.output);
}

}  // namespace ukt_make
