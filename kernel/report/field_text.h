#pragma once

// What a field of a report form makes of its value.

#include "kernel/report/compiled_form.h"

namespace core {

/// A text whose backquoted parts, as a rule printer commands, take no room and are never cut or converted.
class FieldText {
public:
    FieldText() = default;
    explicit FieldText(std::string_view text);

    [[nodiscard]] const std::string& visible() const { return visible_; }

    /// All of it, without the backquotes.
    [[nodiscard]] std::string printed() const;

    void append(const FieldText& tail);
    void strip(std::string_view characters);

    /// Keeps that stretch of the visible characters.
    void cut(std::size_t start, std::size_t length);
    void convertCase(sds::FieldStyle style);
    void pad(std::size_t before, std::size_t after, char fill);

private:
    struct Hidden {
        std::size_t place;  ///< The number of visible characters before it.
        std::string text;
    };

    std::string visible_;
    std::vector<Hidden> hidden_;
};

struct FieldRoom {
    std::size_t restOfLine = 0;
    std::string_view stripSet;
};

/// Starts after the `progress` characters that earlier fields printed; a continuing field moves that mark on.
[[nodiscard]] FieldText formField(FieldText value, sds::FieldStyle style, const FieldRoom& room, std::size_t& progress);

/// The value broken into one line at least, each formed as a field.
[[nodiscard]] std::vector<FieldText> formLines(FieldText value, sds::FieldStyle style, const FieldRoom& room);

}  // namespace core
