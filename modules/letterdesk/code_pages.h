#pragma once

// Letters that were written in another code page are made readable through the tables of DATA\XLT.

#include <string>
#include <string_view>
#include <vector>

namespace letterdesk {

/// A table of byte pairs, "from" and "to". An empty one changes nothing.
class XLAT {
public:
    XLAT() = default;

    /// A file that cannot be read gives the empty table.
    [[nodiscard]] static XLAT read(std::string_view path);

    [[nodiscard]] std::string translate(std::string text) const;

private:
    std::string from_;
    std::string to_;
};

struct CodePageChoice {
    std::string name;
    std::string tablePath;
};

[[nodiscard]] std::vector<CodePageChoice> codePageChoices();

}  // namespace letterdesk
