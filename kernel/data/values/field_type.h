#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

/// Data dictionaries store these numbers. docs/formats/field-values.md has the stored form of each type.
enum class FieldTypeCode : std::int16_t {
    FT_SHORT = 1,
    FT_LONG = 2,
    FT_STRING = 3,
    FT_BYTE = 4,
    FT_BLOCK = 5,
    FT_MONEY = 6,
    FT_DATE = 7,
    FT_FLOAT = 8,
    FT_TIME = 9,
    FT_MONEY20 = 12,
    FT_DBF_CHAR = 13,
    FT_DBF_NUMERIC = 14,
    FT_DBF_DATE = 15,
};
using enum FieldTypeCode;

/// Stands for the type's own size.
inline constexpr int kDefaultSize = -1;

[[nodiscard]] int defaultFieldSize(FieldTypeCode type);

/// The picture that shows values of the type.
[[nodiscard]] std::string_view getFieldFormat(FieldTypeCode type);

/// The picture for a column of that width; 0 or less stands for the type's view width.
[[nodiscard]] std::string getFieldSizeFormat(FieldTypeCode type, int width);

/// The characters that a column needs.
[[nodiscard]] int getViewFieldSize(FieldTypeCode type, int size);

/// What a field is made from. The field keeps 19 characters of the name and 64 of the title.
struct DFieldDef {
    static constexpr std::size_t kMaxName = 19;
    static constexpr std::size_t kMaxTitle = 64;

    DFieldDef() = default;
    explicit DFieldDef(FieldTypeCode fieldType, int fieldSize = kDefaultSize, std::string_view fieldName = {},
                       std::string_view fieldTitle = {});

    int number = -1;  ///< The running number, by which the record knows the field.
    FieldTypeCode type = FT_STRING;
    int size = kDefaultSize;
    std::string name;
    std::string title;
};

}  // namespace core
