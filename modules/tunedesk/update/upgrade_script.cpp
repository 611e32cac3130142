#include "modules/tunedesk/update/upgrade_script.h"

#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"

#include <algorithm>

namespace tunedesk {
namespace {

constexpr std::string_view kSignature = "UPGRADE-SCRIPT";
constexpr std::size_t kLongestTitle = 511;
constexpr int kTabWidth = 8;

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isLetterOrDigit(char c)
{
    return core::is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool startsWord(char c)
{
    return isLetterOrDigit(c) || c == '.' || c == '*' || c == '%';
}

bool continuesName(char c)
{
    return isLetterOrDigit(c) || c == '.' || c == '*' || c == '_';
}

// The system would cut a path at a zero byte, and so act on another file than the one named.
bool continuesFileWord(char c)
{
    return c != '\0' && !isSpace(c);
}

bool namesTaskFile(std::string_view word)
{
    return word == "*" || core::strLower(word).ends_with(".ini");
}

/// A step that fails leaves the position on the character at fault.
class UpdateReader {
public:
    explicit UpdateReader(std::string_view text) : rest_(text) { count(); }

    [[nodiscard]] ScriptPosition position() const { return position_; }

    /// False at the end of the text.
    bool skipSpace()
    {
        while (isSpace(current()))
            advance();
        return !rest_.empty();
    }

    /// Stops on the line feed; false when there is none.
    bool skipLine()
    {
        while (!rest_.empty() && current() != '\n')
            advance();
        return !rest_.empty();
    }

    /// Passes white space, and then the text if it stands there.
    bool take(std::string_view expected)
    {
        skipSpace();
        return std::ranges::all_of(expected, [this](char c) { return current() == c && (advance(), true); });
    }

    bool takeFileWord(std::string& word) { return takeWord(word, continuesFileWord); }
    bool takeName(std::string& name) { return takeWord(name, continuesName); }

    bool takeQuoted(std::string& text)
    {
        skipSpace();
        const UpdateReader opening = *this;
        if (!take("\""))
            return false;
        while (!rest_.empty() && current() != '"') {
            if (current() == '\\')
                advance();
            if (text.size() < kLongestTitle)
                text += current();
            advance();
        }
        if (take("\""))
            return true;
        *this = opening;
        return false;
    }

private:
    [[nodiscard]] char current() const { return rest_.empty() ? '\0' : rest_.front(); }

    bool takeWord(std::string& word, bool (*continues)(char))
    {
        if (!skipSpace() || !startsWord(current()))
            return false;
        do {
            word += current();
            advance();
        } while (continues(current()));
        return true;
    }

    void advance()
    {
        if (!rest_.empty())
            rest_.remove_prefix(1);
        count();
    }

    void count()
    {
        if (current() == '\n')
            position_ = {position_.line + 1, 0};
        else if (current() == '\t')
            position_.column = (position_.column / kTabWidth + 1) * kTabWidth + 1;
        else if (!rest_.empty())
            ++position_.column;
    }

    std::string_view rest_;
    ScriptPosition position_;
};

bool readSections(UpdateReader& reader, UpdateCommand& command)
{
    if (!reader.take("("))
        return false;
    do {
        auto& [section, key] = command.sections.emplace_back();
        if (!reader.takeName(section))
            return false;
        if (command.action != Action::EmptySections && !(reader.take(":") && reader.takeName(key)))
            return false;
    } while (reader.take(","));
    return reader.take(")");
}

/// What follows "+" or "-".
bool readRecordChange(UpdateReader& reader, UpdateCommand& command, bool merge)
{
    if (!reader.takeFileWord(command.operand))
        return false;
    if (!namesTaskFile(command.object) && !namesTaskFile(command.operand)) {
        command.action = merge ? Action::MergeTable : Action::SubtractTable;
        return reader.takeName(command.field);
    }
    if (merge)
        command.action = Action::MergeSections;
    else
        command.action = command.operand == "*" ? Action::EmptySections : Action::SubtractSections;
    return readSections(reader, command);
}

bool readOperation(UpdateReader& reader, UpdateCommand& command)
{
    if (reader.take("+"))
        return readRecordChange(reader, command, true);
    if (reader.take("-"))
        return readRecordChange(reader, command, false);
    if (reader.take(">")) {
        command.action = Action::Copy;
        return reader.takeFileWord(command.operand);
    }
    if (reader.take("&")) {
        command.action = Action::RunProgram;
        return true;
    }
    command.action = Action::Delete;
    return reader.take("x");
}

bool readCommand(UpdateReader& reader, UpdateCommand& command)
{
    if (!reader.takeFileWord(command.object))
        return false;
    if (command.object == "MULTIUSER" || command.object == "END") {
        command.action = command.object == "END" ? Action::EndUsers : Action::BeginUsers;
        return true;
    }
    if (!readOperation(reader, command))
        return false;
    reader.skipLine();
    return true;
}

bool readScript(UpdateReader& reader, UpgradeScript& script)
{
    std::string title;
    if (!reader.take(kSignature) || !reader.takeQuoted(title) || !reader.skipLine())
        return false;
    script.title = std::move(title);
    while (reader.skipSpace()) {
        UpdateCommand command;
        if (!readCommand(reader, command))
            return false;
        script.commands.push_back(std::move(command));
    }
    return true;
}

/// Removes the text up to the next percent sign, and the sign.
std::string_view takeUntilPercent(std::string_view& text)
{
    const std::string_view piece = text.substr(0, text.find('%'));
    text.remove_prefix(std::min(piece.size() + 1, text.size()));
    return piece;
}

}  // namespace

UpgradeScript parseUpgradeScript(std::string_view text)
{
    UpdateReader reader(text);
    UpgradeScript script;
    if (!readScript(reader, script))
        script.error = reader.position();
    return script;
}

std::string expandMacros(std::string_view word, std::string_view dataFolder, std::string_view userFolder)
{
    std::string expanded;
    while (!word.empty()) {
        expanded += takeUntilPercent(word);
        const std::string_view macro = takeUntilPercent(word);
        expanded += macro == "SYSTEM" ? dataFolder : macro == "USER" ? userFolder : macro;
    }
    return expanded;
}

}  // namespace tunedesk
