#pragma once

// The file of a compiled report form, as stencilc writes it and ReportForm reads it: docs/formats/sds.md.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core::sds {

inline constexpr std::string_view kLanguageVersion = "2.00";

/// A place in the data block.
using Offset = std::uint16_t;

/// No place; as a width or a page length, "not given".
inline constexpr std::uint16_t kNone = 0xFFFF;

/// The bytes of a part's text that are not printed as they stand.
enum Code : char { kEnd = 0, kField = 2, kPageBreak = 3, kConstant = 4, kScriptCall = 6 };

enum PredefinedSymbol : std::uint16_t { kNull, kPage, kCount, kPageLine, kFirstOwnSymbol };

enum class SymbolType : std::uint8_t { Format = 1, Text = 2, Reserved = 5 };

enum PartKind : std::size_t { kHead, kLine, kTable, kTail, kPartKinds };

/// How a field or a placeholder shows its value.
struct FieldStyle {
    enum Flag : std::uint8_t {
        kRight = 0x01,
        kCentred = 0x02,
        kContinue = 0x03,
        kAlignmentMask = 0x03,
        kUpper = 0x04,
        kLower = 0x08,
        kCapitalised = 0x0C,
        kCaseMask = 0x0C,
        kRestOfLine = 0x10,
        kSeveralLines = 0x20,
        kWordBreak = 0x40,
        kLastPiece = kContinue | kWordBreak,
        kStrip = 0x80,
    };

    std::uint8_t flags = 0;
    std::uint8_t size = 0;
    char fill = ' ';

    [[nodiscard]] bool has(Flag flag) const { return (flags & flag) == flag; }
};

struct Symbol {
    SymbolType type = SymbolType::Text;
    Offset name = kNone;
    Offset value = kNone;
};

struct Part {
    Offset text = kNone;
    std::uint16_t lines = 0;
};

struct Section {
    std::uint8_t number = 0;
    std::uint16_t firstParameter = 0;
    std::uint16_t parameterCount = 0;
    bool isVirtual = false;
    std::array<Part, kPartKinds> parts;
    std::bitset<256> follows;  ///< The sections that this one goes on from, with no tail and head between them.
};

/// Ties the form to the compiled program of the same name. All numbers are indexes of symbols.
struct ScriptLinks {
    bool runsAtOpen = false;
    bool runsAtClose = false;
    std::vector<std::uint16_t> exports;
    std::vector<std::vector<std::uint16_t>> importGroups;  ///< Empty when the form has no script.
};

struct CompiledReportForm {
    std::uint16_t width = kNone;
    std::uint16_t lines = kNone;
    std::uint8_t paging = 0;  ///< See PagingFlag.
    Offset pageLineField = kNone;
    Offset pageLineFormat = kNone;
    std::string data;
    std::vector<Symbol> symbols = std::vector<Symbol>(kFirstOwnSymbol);
    std::vector<Section> sections;
    Offset filter = kNone;
    Offset name = kNone;
    Offset version = kNone;
    Offset pageEnd = kNone;
    ScriptLinks script;
};

[[nodiscard]] std::string encode(const CompiledReportForm& form);

/// Nothing unless the file is whole and its tables name only symbols that it has. Offsets are not followed.
[[nodiscard]] std::optional<CompiledReportForm> decode(std::string_view bytes);

[[nodiscard]] std::string encodePlaceholder(FieldStyle style);
[[nodiscard]] std::string encodeField(std::uint16_t symbol, FieldStyle style,
                                      const std::vector<std::uint16_t>& arguments);

/// Thrown by a Cursor that is led outside its bytes, and by those who find nonsense in them.
struct Damaged {};

/// Reads the file, or its data block from an offset on.
class Cursor {
public:
    explicit Cursor(std::string_view bytes, std::size_t offset = 0);

    [[nodiscard]] bool atEnd() const { return rest_.empty(); }
    std::string_view take(std::size_t count);
    std::string_view takeUntil(char end);
    char character() { return take(1).front(); }
    std::uint8_t byte() { return static_cast<std::uint8_t>(character()); }
    std::uint16_t word();
    FieldStyle style();

    /// An index, which must be below `symbolCount`.
    std::uint16_t symbol(std::size_t symbolCount);

private:
    std::string_view rest_;
};

}  // namespace core::sds
