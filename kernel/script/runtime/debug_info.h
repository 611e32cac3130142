#pragma once

#include "kernel/script/runtime/program_file.h"

namespace core {

/// Source lines with their code addresses, and break points, for a debugger or an editor to fill and consult.
/// Lines are added in the order of the code.
class DebugInfo {
public:
    /// The source number in the high half, the line less one in the low.
    using LineKey = std::int32_t;

    static constexpr int kNotFound = -1;

    /// Forgets lines, break points and names.
    void close();

    /// Goes back to the first line and to source 0.
    void clear();

    /// The source of the lines added from now on.
    void setSource(std::int16_t number) { source_ = number; }

    /// A line keeps the first of its addresses.
    void add(int line, CodeAddress address);

    [[nodiscard]] static int getSrc(LineKey key) { return key / kLinesPerSource; }
    [[nodiscard]] static int getRealLine(LineKey key) { return static_cast<std::int16_t>(key); }

    /// 0 when no line starts at the address.
    [[nodiscard]] LineKey findAddrLine(CodeAddress address) const;
    [[nodiscard]] CodeAddress findLineAddr(LineKey key) const;

    /// The line counts from 0, as getRealLine gives it.
    [[nodiscard]] CodeAddress findLineAddr(int source, int line) const { return findLineAddr(keyOf(source, line)); }

    /// Moves the cursor, forwards or backwards, to a line from which hasAddress can look for the address.
    void findFirst(CodeAddress address, int step);

    /// Looks from the cursor on, and moves it to the index that it gives.
    int hasAddress(CodeAddress address);

    [[nodiscard]] std::optional<LineKey> getLine(int index) const;

    /// Sets a break point, or removes the one that is there.
    void setPoint(CodeAddress address);
    [[nodiscard]] int findPoint(CodeAddress address) const;

    [[nodiscard]] VarTable& names() { return names_; }
    [[nodiscard]] NameTable& sources() { return sources_; }

private:
    static constexpr int kLinesPerSource = 0x10000;

    struct Line {
        LineKey key;
        CodeAddress address;
    };

    static LineKey keyOf(int source, int line) { return source * kLinesPerSource + line; }
    [[nodiscard]] int indexOf(std::int32_t Line::*member, std::int32_t value, int from) const;

    std::vector<Line> lines_;
    std::vector<CodeAddress> points_;
    VarTable names_;
    NameTable sources_;
    int cursor_ = 0;
    std::int16_t source_ = 0;
};

}  // namespace core
