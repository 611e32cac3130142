/*
 * Keeps the growing form and the names of one script consistent for the code that reads its header
 * and sections. Texts go to the end of form.data and are known by offset; symbols go to
 * form.symbols and are known by index. The map of names leads from a section and a name to such an
 * index. Broken limits and rules are reported through the scanner.
 */
#include "tools/stencilc/compilation.h"

namespace stencilc {
namespace {

constexpr std::size_t kMostSymbols = 250;
constexpr std::size_t kMostArguments = 256;

}  // namespace

sds::Offset Compilation::store(std::string_view bytes)
{
    const std::size_t offset = form.data.size();
    // The end must stay below kNone, which valueOf returns for a name that was not declared.
    scanner.require(offset + bytes.size() < sds::kNone, Fault::NoMemory);
    form.data += bytes;
    return static_cast<sds::Offset>(offset);
}

sds::Offset Compilation::storeText(std::string_view text)
{
    return store(std::string(text) + char{sds::kEnd});
}

std::uint16_t Compilation::addSymbol(const sds::Symbol& symbol)
{
    scanner.require(form.symbols.size() < kMostSymbols, Fault::TooManySymbols);
    form.symbols.push_back(symbol);
    return static_cast<std::uint16_t>(form.symbols.size() - 1);
}

std::uint16_t Compilation::declare(sds::SymbolType type)
{
    const auto [name, keyword] = scanner.word();
    scanner.require(keyword == Keyword::None, Fault::Misused, name);
    // Looks in the current section only, so a parameter may hide a header name; lookUp tries the
    // section first for the same reason.
    scanner.require(!names_.contains({section, name}), Fault::NameTaken, name);

    // A parameter's stored name ends in its section number as a byte: X of section 2 is stored as
    // X and byte 2, apart from X of section 3.
    const std::string stored = section == 0 ? name : name + static_cast<char>(section);
    const bool reserved = section == 0 && (name == kFilterName || name == kPageEndName);
    return names_[{section, name}] = addSymbol({reserved ? sds::SymbolType::Reserved : type, storeText(stored)});
}

void Compilation::declareParameters(sds::Section& owner)
{
    // Each parameter adds exactly one symbol, so the first index and the count describe them all.
    owner.firstParameter = static_cast<std::uint16_t>(form.symbols.size());
    scanner.list([&] {
        declare(sds::SymbolType::Text);
        ++owner.parameterCount;
    });
}

std::uint16_t Compilation::lookUp(const Word& name) const
{
    scanner.require(name.keyword == Keyword::None, Fault::Misused, name.text);
    auto found = names_.find({section, name.text});
    if (found == names_.end())
        found = names_.find({0, name.text});
    scanner.require(found != names_.end() && form.symbols[found->second].type != sds::SymbolType::Reserved &&
                        (found->second != sds::kCount || inTable),
                    Fault::UnknownName, name.text);
    return found->second;
}

std::uint16_t Compilation::operand()
{
    if (scanner.peekToken() != '"')
        return lookUp(scanner.word());
    // The marker byte goes in just before the text, and both offsets of the symbol point past it,
    // to the text itself.
    store(std::string(1, sds::kConstant));
    const sds::Offset text = storeText(plainText());
    return addSymbol({sds::SymbolType::Text, text, text});
}

std::vector<std::uint16_t> Compilation::arguments()
{
    std::vector<std::uint16_t> symbols;
    scanner.list([&] {
        scanner.require(symbols.size() < kMostArguments, Fault::TooManyArguments);
        symbols.push_back(operand());
        scanner.require(placeholdersOf(symbols.back()) == 0, Fault::NestedField);
    });
    return symbols;
}

std::string Compilation::plainText()
{
    return scanner.quotedText([this]() -> std::string { scanner.fail(Fault::NestedField); });
}

std::size_t Compilation::placeholdersOf(std::uint16_t symbol) const
{
    const sds::Symbol& entry = form.symbols[symbol];
    return entry.type == sds::SymbolType::Format ? sds::Cursor(form.data, entry.value).byte() : 0U;
}

sds::Offset Compilation::valueOf(const std::string& name) const
{
    const auto found = names_.find({0, name});
    return found == names_.end() ? sds::kNone : form.symbols[found->second].value;
}

}  // namespace stencilc
