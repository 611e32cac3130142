/*
 * Writes a compiled report form as bytes and reads it back. The order is signature, version,
 * sizes, data block, symbols, sections, the data size again, four offsets and the script links,
 * and encode and readForm must keep to it in step. All reading goes through a Cursor, which
 * consumes bytes from the front and throws Damaged when they run out. Failed checks in the readers
 * throw the same, and decode turns it into an empty result.
 */
#include "kernel/report/compiled_form.h"

#include "platform/os/byte_order.h"

namespace core::sds {
namespace {

constexpr std::string_view kSignature = "Stencil Document Compiled Script\nVersion ";
constexpr char kVersionEnd = '\x1A';
// Counts the characters before the end mark, with the newline that encode puts there: "2.00" and
// its newline make 5.
constexpr std::size_t kLongestVersion = 16;
// Has room for 1024 sections, while `follows` holds 256. Only the first 32 bytes carry bits; the
// others are written as zero and passed over when read.
constexpr std::size_t kFollowSetSize = 128;

std::string byte(std::size_t value)
{
    return platform::littleEndian(static_cast<std::uint32_t>(value), 1);
}

std::string word(std::size_t value)
{
    return platform::littleEndian(static_cast<std::uint32_t>(value), 2);
}

std::string words(const std::vector<std::uint16_t>& values)
{
    std::string bytes;
    for (const std::uint16_t value : values)
        bytes += word(value);
    return bytes;
}

/// The bits of a byte stand for the remainders 1 to 7 and then 0.
int followBit(std::size_t section)
{
    // Section 10 is in byte 10 / 8 = 1 with the value 1 << 17 % 8 = 2. Section 8 shares that byte
    // and has the value 128, not 1.
    return 1 << (section + 7) % 8;
}

std::string encodeSection(const Section& section)
{
    std::string bytes =
        byte(section.number) + word(section.firstParameter) + word(section.parameterCount) + word(section.isVirtual);
    for (const Part& part : section.parts)
        bytes += word(part.text) + word(part.lines);

    std::string set(kFollowSetSize, '\0');
    for (std::size_t number = 0; number < section.follows.size(); ++number) {
        if (section.follows[number])
            set[number / 8] = static_cast<char>(set[number / 8] | followBit(number));
    }
    return bytes + set;
}

std::string encodeScript(const ScriptLinks& script)
{
    // A form without a script adds no bytes at all, and readScript takes the end of the file as
    // that sign.
    if (script.importGroups.empty())
        return {};
    std::string bytes = byte(script.importGroups.size()) + byte(script.runsAtOpen) + byte(script.runsAtClose) +
                        byte(script.exports.size()) + words(script.exports);
    for (const auto& group : script.importGroups)
        bytes += byte(group.size()) + words(group);
    return bytes;
}

void require(bool sound)
{
    if (!sound)
        throw Damaged{};
}

std::vector<Symbol> readSymbols(Cursor& file)
{
    const std::size_t first = file.word();
    const std::size_t count = file.word();
    // `count` is the total with the predefined symbols, not the number of entries that follow:
    // first 4 and count 6 mean two entries.
    require(first >= kFirstOwnSymbol && count >= first);

    std::vector<Symbol> symbols(count);
    for (std::size_t listed = first; listed < count; ++listed) {
        // Each entry names its own place, so the order in the file does not matter and a repeated
        // index replaces the earlier entry. Places that no entry names keep the default symbol.
        const std::size_t index = file.symbol(count);
        // The braces matter: they guarantee evaluation from left to right, and so the order in
        // which the bytes are taken. Function arguments in parentheses would not.
        const Symbol symbol{SymbolType{file.byte()}, file.word(), file.word()};
        require(index >= first);
        // The enumeration can hold any byte, so the value has to be checked after the conversion.
        require(symbol.type == SymbolType::Format || symbol.type == SymbolType::Text ||
                symbol.type == SymbolType::Reserved);
        symbols[index] = symbol;
    }
    return symbols;
}

Section readSection(Cursor& file, std::size_t symbolCount)
{
    Section section;
    section.number = file.byte();
    section.firstParameter = file.word();
    section.parameterCount = file.word();
    section.isVirtual = file.word() != 0;
    // Without parameters the first index is not looked at. Otherwise the range must end within the
    // table: of 6 symbols, first 4 with count 2 passes and count 3 does not.
    require(section.parameterCount == 0 || std::size_t{section.firstParameter} + section.parameterCount <= symbolCount);
    for (Part& part : section.parts)
        part = {file.word(), file.word()};

    const std::string_view set = file.take(kFollowSetSize);
    // A char above 127 may turn into a negative `int` here, but its low eight bits stay the same,
    // so the test also works for the value 128.
    for (std::size_t number = 0; number < section.follows.size(); ++number)
        section.follows[number] = (set[number / 8] & followBit(number)) != 0;
    return section;
}

std::vector<std::uint16_t> readSymbolList(Cursor& file, std::size_t symbolCount)
{
    // Parentheses make a list of that many elements; braces would make one element with that
    // value.
    std::vector<std::uint16_t> list(file.byte());
    for (std::uint16_t& index : list)
        index = file.symbol(symbolCount);
    return list;
}

ScriptLinks readScript(Cursor& file, std::size_t symbolCount)
{
    ScriptLinks script;
    // Both the end of the file and a count of zero mean that there is no script.
    script.importGroups.resize(file.atEnd() ? 0 : file.byte());
    if (script.importGroups.empty())
        return script;
    script.runsAtOpen = file.byte() != 0;
    script.runsAtClose = file.byte() != 0;
    script.exports = readSymbolList(file, symbolCount);
    for (auto& group : script.importGroups)
        group = readSymbolList(file, symbolCount);
    return script;
}

CompiledReportForm readForm(Cursor file)
{
    require(file.take(kSignature.size()) == kSignature);
    require(file.takeUntil(kVersionEnd).size() <= kLongestVersion);

    CompiledReportForm form;
    const std::size_t dataSize = file.word();
    form.width = file.word();
    form.lines = file.word();
    form.paging = file.byte();
    form.pageLineField = file.word();
    form.pageLineFormat = file.word();
    // Copied into the form, which therefore does not depend on the bytes that decode was given.
    form.data = file.take(dataSize);
    form.symbols = readSymbols(file);
    for (int left = file.word(); left > 0; --left)
        form.sections.push_back(readSection(file, form.symbols.size()));
    // The repeated size shows that the tables before it were read in step. If they were not, some
    // other word would most likely stand here.
    require(file.word() == dataSize);
    for (Offset* offset : {&form.filter, &form.name, &form.version, &form.pageEnd})
        *offset = file.word();
    form.script = readScript(file, form.symbols.size());
    return form;
}

std::string encodeStyle(FieldStyle style)
{
    return byte(style.flags) + byte(style.size) + style.fill;
}

}  // namespace

std::string encode(const CompiledReportForm& form)
{
    std::string bytes(kSignature);
    bytes.append(kLanguageVersion).append({'\n', kVersionEnd});
    bytes += word(form.data.size()) + word(form.width) + word(form.lines) + byte(form.paging);
    bytes += word(form.pageLineField) + word(form.pageLineFormat) + form.data;

    // The table must have at least the predefined symbols, as a new form does. With fewer, the
    // count would be below the first index and decode would refuse the file.
    bytes += word(kFirstOwnSymbol) + word(form.symbols.size());
    for (std::size_t index = kFirstOwnSymbol; index < form.symbols.size(); ++index) {
        const auto& [type, name, value] = form.symbols[index];
        bytes += word(index) + static_cast<char>(type) + word(name) + word(value);
    }

    bytes += word(form.sections.size());
    for (const Section& section : form.sections)
        bytes += encodeSection(section);

    // The offsets go out in the order in which readForm assigns them.
    bytes += word(form.data.size()) + words({form.filter, form.name, form.version, form.pageEnd});
    return bytes + encodeScript(form.script);
}

std::optional<CompiledReportForm> decode(std::string_view bytes)
{
    try {
        return readForm(Cursor(bytes));
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

std::string encodePlaceholder(FieldStyle style)
{
    // Begins with the same byte as a field but has no symbol, so it is 4 bytes long. A reader must
    // know from the context which of the two it has.
    return byte(kField) + encodeStyle(style);
}

std::string encodeField(std::uint16_t symbol, FieldStyle style, const std::vector<std::uint16_t>& arguments)
{
    // The number of arguments is not written, so the record does not show where it ends: 6 bytes
    // and 2 for each argument.
    return byte(kField) + word(symbol) + encodeStyle(style) + words(arguments);
}

Cursor::Cursor(std::string_view bytes, std::size_t offset) : rest_(bytes)
{
    // An offset beyond the bytes throws Damaged from the constructor; one exactly at the end is
    // allowed.
    take(offset);
}

std::string_view Cursor::take(std::size_t count)
{
    require(count <= rest_.size());
    // A view of the original bytes, valid only as long as they are.
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return taken;
}

std::string_view Cursor::takeUntil(char end)
{
    // When `end` is missing, find returns the largest size, which take refuses as Damaged.
    const std::string_view taken = take(rest_.find(end));
    take(1);
    return taken;
}

std::uint16_t Cursor::word()
{
    return static_cast<std::uint16_t>(platform::getLittleEndian(take(2), 0, 2));
}

FieldStyle Cursor::style()
{
    return {byte(), byte(), character()};
}

std::uint16_t Cursor::symbol(std::size_t symbolCount)
{
    const std::uint16_t index = word();
    require(index < symbolCount);
    return index;
}

}  // namespace core::sds
