#include "view/quick_info.h"

#include "kernel/data/taskfile/simple_section.h"
#include "kernel/data/values/characters.h"
#include "kernel/data/values/money.h"
#include "platform/os/byte_order.h"
#include "view/currencies.h"
#include "view/field_references.h"
#include "view/scanning.h"

namespace wxf {
namespace {

/// A character that is no digit counts as 0.
std::uint32_t hexadecimal(std::string_view digits)
{
    std::uint32_t number = 0;
    for (const char character : digits)
        number = number << 4 | platform::hexValue(character).value_or(0);
    return number;
}

class Renderer {
public:
    Renderer(core::SimpleTask* task, core::SimpleSection& section, const AddLine& addLine)
        : task_(task), section_(section), addLine_(addLine)
    {}

    void render(std::string_view line)
    {
        line = line.substr(0, line.find_first_of("\r\n"));
        if (skip(line, "#IF ")) {
            enclosing_.push_back(active_);
            active_ = active_ && holds(line);
        } else if (line.starts_with("#ELSE") && !enclosing_.empty()) {
            active_ = enclosing_.back() && !active_;
        } else if (line.starts_with("#END") && !enclosing_.empty()) {
            active_ = enclosing_.back();
            enclosing_.pop_back();
        } else if (active_ && skip(line, "#ADD")) {
            append(line);
        } else if (active_ && !line.starts_with('#')) {
            addLine_(expanded(line));
        }
    }

private:
    std::string field(std::string_view reference) const { return getField(task_, &section_, reference).value_or(""); }

    std::string valueOf(std::string_view reference) const
    {
        if (!skip(reference, "$"))
            return field(reference);
        const core::Money amount(field(takeUntil(reference, '/')));
        return reference.empty() ? formatAmount(amount, std::nullopt) : formatAmount(amount, field(reference));
    }

    std::string expanded(std::string_view text) const
    {
        std::string result;
        while (!text.empty()) {
            result += takeUntil(text, '@');
            result += valueOf(takeUntil(text, '@'));
        }
        return result;
    }

    std::string takeOperand(std::string_view& rest) const
    {
        skipAnyOf(rest, " ");
        std::string value;
        if (skip(rest, "\""))
            value = takeUntil(rest, '"');
        else if (skip(rest, "@"))
            value = valueOf(takeUntil(rest, '@'));
        if (!skip(rest, "&"))
            return value;
        const auto mask = static_cast<std::int32_t>(hexadecimal(takeUntil(rest, ' ')));
        return std::to_string(core::leadingNumber(value) & mask);
    }

    bool holds(std::string_view condition) const
    {
        const std::string left = takeOperand(condition);
        skipAnyOf(condition, " ");
        if (skip(condition, "=="))
            return left == takeOperand(condition);
        return !skip(condition, "!=") || left != takeOperand(condition);
    }

    void append(std::string_view rest)
    {
        skipAnyOf(rest, " ");
        const std::string_view target = takeUntil(rest, ' ');
        for (auto start = rest.find_first_of("[{"); start != std::string_view::npos; start = rest.find_first_of("[{")) {
            const bool always = rest[start] == '[';
            const char closing = always ? ']' : '}';
            rest.remove_prefix(start + 1);
            if (rest.find(closing) == std::string_view::npos)
                return;
            const std::string_view group = takeUntil(rest, closing);
            if (const std::string value = field(target); always || !value.empty())
                setField(task_, section_.get(), target, value + expanded(group));
        }
    }

    core::SimpleTask* task_;
    core::SimpleSection& section_;
    const AddLine& addLine_;
    bool active_ = true;
    std::vector<bool> enclosing_;
};

}  // namespace

int showQuickInfo(std::span<const std::string> lines, core::SimpleSection& section, const AddLine& addLine,
                  core::SimpleTask* task)
{
    Renderer renderer(task, section, addLine);
    for (const std::string& line : lines)
        renderer.render(line);
    return static_cast<int>(lines.size());
}

}  // namespace wxf
