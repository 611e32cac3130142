#pragma once

// The compiled program file; see docs/formats/qlx.md.

#include "kernel/script/runtime/program_code.h"
#include "kernel/script/runtime/var_table.h"

namespace core {

struct NameEntry {
    /// The only kind that matters to a program; the others were the compiler's notes.
    static constexpr std::int16_t kLibrary = 5;
    static constexpr std::size_t kMaxName = 81;

    std::int16_t kind = kLibrary;
    std::string name;
};

using NameTable = std::vector<NameEntry>;

/// All that a program is before it runs.
struct ProgramImage {
    ProgramCode code;
    VarTable names;
    NameTable libraries;
};

/// Whether the bytes start as a program file of any version does.
[[nodiscard]] bool looksLikeProgramFile(std::string_view bytes);

[[nodiscard]] std::string programFileOf(const ProgramImage& image);

/// Binds nothing and runs nothing. A damaged file is reported under the given name; one that is whole but lacks a
/// block is refused without a word.
[[nodiscard]] std::optional<ProgramImage> parseProgramFile(std::string_view bytes, std::string_view fileName);

}  // namespace core
