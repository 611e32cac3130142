#pragma once

#include "kernel/script/runtime/op_code.h"

#include <functional>
#include <optional>
#include <vector>

namespace core {

/// A code page, less one, in the high half and the offset within it in the low.
using CodeAddress = std::int32_t;

/// A program's byte code. Part 0 sets up the globals; the other parts are pages of one stream that holds the functions.
class ProgramCode {
public:
    static constexpr std::size_t kMaxParts = 16;
    static constexpr std::size_t kMaxPartBytes = 0xFFFF;

    enum class Section { Initialisation, Functions };

    ProgramCode() : parts_(2) {}

    /// At least two parts, within the limits above.
    explicit ProgramCode(std::vector<std::string> parts) : parts_(std::move(parts)) {}

    [[nodiscard]] const std::vector<std::string>& parts() const { return parts_; }

    /// False when the section is full.
    [[nodiscard]] bool add(Section section, const Instruction& instruction);

    /// Where the functions end.
    [[nodiscard]] CodeAddress getOffset() const;

    /// Overwrites the target of the jump or call that ends at the address.
    void setTarget(CodeAddress instructionEnd, CodeAddress target);

    /// Hands over the instructions of a section, and a HALT at its end. Positions count from its start, across pages.
    void read(Section section, const std::function<void(const Instruction&, std::size_t position)>& visit) const;

    /// Between positions and addresses of the functions. The end of a page is the start of the next.
    [[nodiscard]] CodeAddress addressOf(std::size_t position) const;
    [[nodiscard]] std::optional<std::size_t> positionOf(CodeAddress address) const;

private:
    bool append(Section section, std::string_view value, std::size_t room);

    std::vector<std::string> parts_;
};

}  // namespace core
