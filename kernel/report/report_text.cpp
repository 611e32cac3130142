#include "kernel/report/report_text.h"

#include <utility>

namespace core {
namespace {

TVar readComposite(std::string_view data, sds::Offset offset)
{
    if (offset == sds::kNone)
        return {.format = FormatText{}};

    sds::Cursor cursor(data, offset);
    cursor.byte();  // the number of placeholders, which are counted here instead
    FormatText format;
    std::string text;
    for (char next = cursor.character(); next != sds::kEnd; next = cursor.character()) {
        if (next == sds::kField)
            format.placeholders.push_back({FieldText(std::exchange(text, {})), cursor.style()});
        else
            text += next;
    }
    format.ending = FieldText(text);
    return {.value = text, .format = std::move(format)};
}

std::size_t placeholdersOf(const TVar& variable)
{
    return variable.format ? variable.format->placeholders.size() : 0;
}

FieldReference readReference(sds::Cursor& cursor, const std::vector<TVar>& variables)
{
    FieldReference field{cursor.symbol(variables.size()), cursor.style(), {}};
    field.arguments.resize(placeholdersOf(variables[field.variable]));
    for (std::uint16_t& argument : field.arguments) {
        argument = cursor.symbol(variables.size());
        if (placeholdersOf(variables[argument]) > 0)
            throw sds::Damaged{};
    }
    return field;
}

void appendCharacter(ReportText& text, char character)
{
    if (text.empty() || !std::holds_alternative<std::string>(text.back()))
        text.emplace_back(std::string());
    std::get<std::string>(text.back()) += character;
}

}  // namespace

std::optional<std::string> readPlainText(std::string_view data, sds::Offset offset)
{
    if (offset == sds::kNone)
        return std::nullopt;
    return std::string(sds::Cursor(data, offset).takeUntil(sds::kEnd));
}

std::vector<TVar> readVariables(const sds::CompiledReportForm& form)
{
    std::vector<TVar> variables;
    for (const sds::Symbol& symbol : form.symbols) {
        if (symbol.type == sds::SymbolType::Format)
            variables.push_back(readComposite(form.data, symbol.value));
        else
            variables.push_back({.value = readPlainText(form.data, symbol.value).value_or("")});
    }
    variables[sds::kPageLine] = readComposite(form.data, form.pageLineFormat);
    return variables;
}

ReportText readPart(std::string_view data, const sds::Section& section, sds::PartKind kind,
                    const std::vector<TVar>& variables)
{
    ReportText text;
    if (section.parts[kind].text == sds::kNone)
        return text;

    sds::Cursor cursor(data, section.parts[kind].text);
    for (char next = cursor.character(); next != sds::kEnd; next = cursor.character()) {
        switch (next) {
        case sds::kField:
            text.emplace_back(readReference(cursor, variables));
            break;
        case sds::kPageBreak:
            if (kind != sds::kTable)
                throw sds::Damaged{};
            text.emplace_back(PageBreak{});
            break;
        case sds::kConstant:
            cursor.takeUntil(sds::kEnd);
            break;
        case sds::kScriptCall:
            text.emplace_back(ScriptCall{static_cast<std::int8_t>(cursor.byte())});
            break;
        default:
            appendCharacter(text, next);
        }
    }
    return text;
}

FieldReference readPageLine(const sds::CompiledReportForm& form, const std::vector<TVar>& variables)
{
    if (form.pageLineField == sds::kNone)
        return {};
    sds::Cursor cursor(form.data, form.pageLineField);
    if (cursor.character() != sds::kField)
        throw sds::Damaged{};
    return readReference(cursor, variables);
}

}  // namespace core
