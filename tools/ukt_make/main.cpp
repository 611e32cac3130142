// Signs, encrypts and decrypts files from the console, and takes answers of the bank out of a user's queue.

#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/format_text.h"
#include "platform/os/path_resolver.h"
#include "tools/ukt_make/extraction.h"

#include <cstdlib>
#include <functional>

namespace {

using namespace ukt_make;

// The number of types that "x" accepts: with 8 words as the fewest, the count must stay below 40,
// which leaves words 7 to 38 for 32 types.
constexpr std::size_t kLongestTypeList = 32;

// A shell that expands "*.txt" itself turns the second file it finds into the output: such a pattern is quoted.
constexpr std::string_view kUsage[] = {
    "\nВызов: UKT_MAKE <Действие> <Конфигурационный файл>",
    "\n                 <Входной файл> <Файл результата> <Параметры>",
    "\n",
    "\n  Действие: s  -  подписать",
    "\n                  Параметры: <ID подписи> <Пароль>",
    "\n            e  -  зашифровать",
    "\n                  Параметры: <ID подписи> <Пароль> <ID получателя 1> ... <ID получателя N>",
    "\n            d  -  расшифровать",
    "\n                  Параметры: <ID подписи> <Пароль> <ID отправителя>",
    "\n",
    "\nВызов: UKT_MAKE x <Конфигурационный файл> <Параметры>",
    "\n",
    "\n            x  -  извлечь файлы",
    "\n                  Параметры: <Пользователь> <ID подписи> <Пароль>",
    "\n                  <ID отправителя> <Выходная директория>",
    "\n                  <Тип 1> ... <Тип N>",
    "\n",
    "\nВызов: UKT_MAKE -<Секция> <Конфигурационный файл>",
    "\n                 [ <Входной файл> <Файл результата> ]",
    "\n",
    "\n               -  выполнить действие, описанное в секции",
    "\n  Шаблон файлов (\"*.txt\") заключается в кавычки",
    "\n\n",
};

// Returns the exit code as well, so that main can end with it directly. The table is UTF-8 and
// say() expects cp866, hence the conversion of each line.
int usage()
{
    for (const std::string_view line : kUsage)
        say(platform::dosFromUtf8(line));
    return kBadUsage;
}

/// The fewest words of each action's command line, its own included; 0 for a letter that is no action.
std::size_t fewestWords(std::string_view action)
{
    // Longer words are no action, and sections, which start with a dash, are told apart by the
    // caller.
    if (action.size() != 1)
        return 0;
    switch (action.front()) {
    case 's':
        // The action, the configuration, the input, the output, the signature's ID and the
        // password.
        return 6;
    case 'e':
    case 'd':
        // The same six and at least one peer.
        return 7;
    case 'x':
        // The action, the configuration, the user, the signature's ID, the password, the sender,
        // the folder and at least one type.
        return 8;
    }
    return 0;
}

// Hands out the words in the encoding that each use needs: stored paths for files, cp1251 for
// names and passwords. A single word is read with at(), which throws past the end, so main checks
// the count before anything is read by index.
struct Arguments {
    std::vector<std::string> words;  ///< UTF-8, after the program's name

    [[nodiscard]] std::string path(std::size_t index) const { return platform::storedPath(words.at(index)); }
    [[nodiscard]] WinText win(std::size_t index) const { return platform::winFromUtf8(words.at(index)); }
    // Gives an empty list when the index is past the end, as for "s" with exactly six words.
    [[nodiscard]] std::vector<WinText> winFrom(std::size_t index) const
    {
        std::vector<WinText> texts;
        for (std::size_t at = index; at < words.size(); ++at)
            texts.push_back(win(at));
        return texts;
    }
};

using Step = std::function<int(const FilePair&)>;

/// Over each pair in turn; each failure is told.
ExitCode overPairs(const std::vector<FilePair>& pairs, const Step& step)
{
    // One failure marks the whole run as failed, but the pairs after it are still processed.
    ExitCode exitCode = kDone;
    for (const FilePair& files : pairs) {
        const int code = step(files);
        if (code == 0)
            continue;
        // For a section this is the output named on the command line; a step that failed with its
        // own OutFile has already dropped that one.
        dropOutput(files);
        // kRefused is negative, and its reason was told where it arose, so only positive codes are
        // printed.
        if (code > 0)
            say(formatText("Ошибка выполнения [%d]\n"_dos, code));
        exitCode = kFailed;
    }
    return exitCode;
}

/// Over every pair that the file arguments find.
ExitCode overFiles(const Arguments& arguments, const Step& step)
{
    // Words 2 and 3 are the input and the output both for the letters and for sections.
    const auto pairs = pairFiles(arguments.path(2), arguments.path(3));
    if (!pairs) {
        say("Ошибка использования шаблона\n"_dos);
        return kFailed;
    }
    // Without this check an empty list would pass through overPairs as a success.
    if (pairs->empty()) {
        // The word is shown as typed and not as the stored path, which is why it goes through
        // sayAbout.
        sayAbout(kNoInput, arguments.words[2]);
        return kFailed;
    }
    return overPairs(*pairs, step);
}

// Dispatches on the first word: a section, the extraction, or one letter applied to the files
// found. The caller must have checked the number of words.
int runAction(const Arguments& arguments, const Operations& operations)
{
    const std::string& action = arguments.words[0];
    if (action.starts_with('-')) {
        const std::string section = platform::dosFromUtf8(action.substr(1));
        // Asked once before any pair, so a missing section is told once and not for each file.
        if (!operations.findSection(section))
            return kFailed;
        // A section runs from its first step to its last for each pair before the next pair
        // begins.
        const Step run = [&](const FilePair& files) { return operations.runSection(section, files); };
        // Steps that name their own inputs run once, whatever the command line's input finds.
        if (!operations.takesCommandLineInput(section))
            return overPairs({{arguments.path(2), arguments.path(3)}}, run);
        return overFiles(arguments, run);
    }
    if (action == "x") {
        std::set<int> types;
        // The set drops repeats, and atoi turns a word that is no number into 0: "68 68 abc" gives
        // 0 and 68.
        for (std::size_t at = 7; at < arguments.words.size(); ++at)
            types.insert(std::atoi(arguments.words[at].c_str()));
        return extractAnswers(operations, {.user = platform::dosFromUtf8(arguments.words[2]),
                                           .parties = {arguments.win(3), arguments.win(4), {arguments.win(5)}},
                                           .outFolder = arguments.path(6),
                                           .types = types});
    }
    // Peers start at word 6: several recipients for "e", the sender for "d".
    const Parties parties{arguments.win(4), arguments.win(5), arguments.winFrom(6)};
    return overFiles(arguments, [&](const FilePair& files) { return operations.run(action[0], files, parties); });
}

}  // namespace

int main(int argc, char** argv)
{
    say("\nСистема Финдеск. Утилита шифрования (UKT)\n"_dos);
    const Arguments arguments{{argv + 1, argv + argc}};
    const std::size_t count = arguments.words.size();
    if (count == 0)
        return usage();
    const std::string& action = arguments.words[0];
    const bool isSection = action.starts_with('-');
    const std::size_t fewest = fewestWords(action);
    // A letter that is no action has 0 as its fewest words, which any count would satisfy, so it
    // is ruled out separately.
    const bool fits =
        isSection ? count == 4 : fewest > 0 && count >= fewest && (action != "x" || count < fewest + kLongestTypeList);
    if (!fits)
        return usage();

    // Operations keeps a reference to this object, so it must live until runAction returns.
    core::SimpleTask config;
    const std::string configFile = arguments.path(1);
    // Failures during this setup end with kBadUsage; from runAction on they end with kFailed.
    if (!config.readFile(configFile)) {
        say("Невозможно открыть файл конфигурации\n"_dos);
        return kBadUsage;
    }
    if (!config.has("UKT")) {
        say(formatText("Ошибка чтения секции [UKT] в файле %s\n"_dos, configFile));
        return kBadUsage;
    }
    auto* entry = core::getFunction(contracts::kTokenModule, contracts::kUkt);
    if (!entry) {
        say("Error link crypto dll [sealgamma.dll]\n");
        return kBadUsage;
    }
    const core::SimpleRecord& keys = config.record("UKT");
    // Both folders are plain strings, so their order matters: the public one first, then the
    // secret one.
    const Operations operations(entry, config, {keys.asString("OpenKey"), keys.asString("CloseKey")});
    return runAction(arguments, operations);
}
