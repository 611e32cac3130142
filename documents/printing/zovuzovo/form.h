#pragma once

// A translated print form: see docs/formats/print-form.md.

#include "platform/os/encoding.h"

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

namespace docdesk {

/// The keywords, in the scanner's order.
enum class FormKeyword {
    // clang-format off
    Mr, Ac, Pm, Pg, Sf, Np, Nl, Cx, Cy, Cd, Sx, Sy, Rx, Ry, Tx, Tl, Tf, Ln, Lt, Table, Head, Tail, Rg, Mv, Hw,
    Zovuzovo, Lp, Lw, Ch, Bm, RepVar, RepValue, End, If, Else, Proc, EndProc, Return, Call, Include, BlockStart,
    BlockEnd,
    // clang-format on
};

struct FormMeasure {
    enum Flag { Absolute = 1, FromRegion = 2, FromCursor = 4, FromFarEdge = 8, PlusLine = 16 };

    int flags = 0;
    double value = 0;

    friend bool operator==(const FormMeasure&, const FormMeasure&) = default;
};

// The bits of sf's style and of tf's flags, and the operators of if.
enum FontStyleBit { kBold = 1, kItalic = 2, kUnderline = 4 };
enum FieldFlagBit { kSavePosition = 1, kFromStart = 2 };
enum class FormComparison { Equal, NotEqual, GreaterOrEqual, LessOrEqual };

/// The operands of each kind are in source order. Letters have become numbers.
struct FormStatement {
    FormKeyword code = FormKeyword::End;
    std::vector<FormMeasure> measures;
    std::vector<int> numbers;
    std::vector<std::string> texts;
};

struct RF_List {
    std::vector<FormStatement> statements;
    double hw = 0;
};

struct FormTable {
    RF_List head;
    RF_List body;
    RF_List tail;
};

struct RF_Form {
    WinText title;
    std::map<int, FormTable> tables;

    /// Each begins with its proc statement, whose texts are its name and its parameters.
    std::deque<RF_List> procedures;

    [[nodiscard]] const FormTable* findTable(int number) const
    {
        const auto found = tables.find(number);
        return found == tables.end() ? nullptr : &found->second;
    }

    [[nodiscard]] const RF_List* findProc(std::string_view name) const
    {
        const auto found = std::ranges::find_if(
            procedures, [name](const RF_List& list) { return list.statements.front().texts.front() == name; });
        return found == procedures.end() ? nullptr : &*found;
    }
};

}  // namespace docdesk
