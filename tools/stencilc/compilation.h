#pragma once

#include "kernel/report/compiled_form.h"
#include "tools/stencilc/scanner.h"

#include <map>

namespace stencilc {

namespace sds = core::sds;

/// What the header and the sections of one script share: the scanner, the form that grows, and its names.
class Compilation {
public:
    explicit Compilation(std::string_view source) : scanner(source) {}

    sds::Offset store(std::string_view bytes);
    sds::Offset storeText(std::string_view text);

    /// Reads a new name and gives its index.
    std::uint16_t declare(sds::SymbolType type);
    void declareParameters(sds::Section& owner);

    /// Reads a name, or a quoted text that becomes a constant.
    std::uint16_t operand();
    std::vector<std::uint16_t> arguments();

    /// A quoted text without fields.
    std::string plainText();

    [[nodiscard]] std::size_t placeholdersOf(std::uint16_t symbol) const;

    /// The value of a name that the header declared.
    [[nodiscard]] sds::Offset valueOf(const std::string& name) const;

    Scanner scanner;
    sds::CompiledReportForm form;
    std::uint8_t section = 0;  ///< Whose parameters are in sight; 0 in the header.
    bool inTable = false;

private:
    std::uint16_t addSymbol(const sds::Symbol& symbol);
    std::uint16_t lookUp(const Word& name) const;

    /// By section and name.
    std::map<std::pair<std::uint8_t, std::string>, std::uint16_t> names_{
        {{0, "NULL"}, sds::kNull}, {{0, "PAGE"}, sds::kPage}, {{0, "COUNT"}, sds::kCount}};
};

inline constexpr char kFilterName[] = "FILTER";
inline constexpr char kPageEndName[] = "PAGE_END";

/// Reads the declarations, and gives the command that ends them.
Word readHeader(Compilation& compilation);

/// Reads the parts, from that command up to "#end".
void readSections(Compilation& compilation, Word command);

}  // namespace stencilc
