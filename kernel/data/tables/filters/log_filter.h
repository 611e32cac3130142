#pragma once

#include "kernel/data/values/collection.h"

#include <functional>
#include <string>
#include <string_view>

namespace core {

class IO_DEVICE;
class SimpleRecord;

/// Saved filters hold these numbers.
enum class LogCode : std::uint8_t {
    Equal = 0,
    NotEqual = 1,
    GreaterOrEqual = 2,
    LessOrEqual = 3,
    Greater = 4,
    Less = 5,
    Contains = 6,  ///< Compares only letters, digits and '_', in any case.
    Flag = 7,      ///< Means something only to the document type that offers it; here it always holds.
    End = 100,
    And = 101,
    Or = 102,
};

/// One line of a user's document filter.
struct LogAtom {
    static constexpr int kDeepestLevel = 9;

    // How values compare. Under any other kind all values are equal.
    static constexpr char kDate = 'd';
    static constexpr char kMoney = 'm';
    static constexpr char kNumber = 'n';
    static constexpr char kText = 's';
    static constexpr char kNoKind = '\xFF';

    LogCode code = LogCode::End;
    char kind = kNoKind;
    int level = 0;      ///< A run of lines deeper than their neighbours is a bracket.
    std::string name;   ///< What the dialog shows.
    std::string field;  ///< The document's value that is compared; a word search without one looks in them all.
    std::string value;

    void moveRight() { level += level < kDeepestLevel; }
    void moveLeft() { level -= level > 0; }
};

/// Whether the line is a condition, rather than a connector or the end.
[[nodiscard]] constexpr bool isLogAtom(const LogAtom& atom)
{
    return atom.code != LogCode::End && atom.code != LogCode::And && atom.code != LogCode::Or;
}

/// Conditions and connectors in turn, closed by an End line. A connector takes all that follows it in its bracket as
/// its right side: "A and B or C" is A and (B or C).
class LogFilter : public SystemCollection<LogAtom> {
public:
    static constexpr int kAtEnd = -1;

    explicit LogFilter(int documentType = 0) : documentType_(documentType) {}

    [[nodiscard]] int documentType() const { return documentType_; }

    /// Inserts a connector or the end.
    LogAtom& addLog(int position, LogCode code);

    /// Inserts a condition, whose kind and field the caller then sets.
    LogAtom& addAtom(int position, std::string_view name, LogCode code, std::string_view value);

    void del(int position) { atFree(position); }

    [[nodiscard]] bool check(const SimpleRecord& record) const;

    /// Searches the whole text of a document. A comparison of values fails, as there are none.
    [[nodiscard]] bool check(IO_DEVICE& file) const;

    /// For a document type with its own idea of a condition.
    [[nodiscard]] bool check(const std::function<bool(const LogAtom&)>& holds) const;

private:
    int documentType_;
};

}  // namespace core
