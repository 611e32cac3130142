/*
 * Looks up the default size, display picture and view width of each field type in one constant
 * table, with a fallback row for unknown codes. Field definitions use it to settle their size when
 * they are constructed.
 */
#include "kernel/data/values/field_type.h"

#include "kernel/data/values/money.h"

#include <algorithm>

namespace core {
namespace {

constexpr int kAsWideAsItsSize = -1;
constexpr std::string_view kAnyText = "{#}";

// The size applies when a definition gives none. The view width is in characters, or
// kAsWideAsItsSize to use the field's own size.
struct TypeTraits {
    FieldTypeCode type;
    int size;
    std::string_view picture;
    int viewWidth;
};

constexpr TypeTraits kUnknownType{{}, 1, kAnyText, 5};
// Rows are found by their type, so their order does not matter.
constexpr TypeTraits kTypes[] = {
    {FT_SHORT, 2, "~i5", 5},
    {FT_LONG, 4, "~i10", 10},
    {FT_STRING, 1, kAnyText, kAsWideAsItsSize},
    {FT_BYTE, 1, "~i3", 4},
    {FT_BLOCK, 1, kAnyText, kAsWideAsItsSize},
    {FT_MONEY, 10, kMoneyPicture, 26},
    {FT_DATE, 4, "d.", 11},
    {FT_FLOAT, 8, "~f5.2", 10},
    {FT_TIME, 4, "t:", 9},
    {FT_MONEY20, 20, "~{9}[9.9999]", 26},
    {FT_DBF_CHAR, 1, kAnyText, kAsWideAsItsSize},
    {FT_DBF_NUMERIC, 1, "~i5", 5},
    {FT_DBF_DATE, 8, "d.", 11},
};

const TypeTraits& traitsOf(FieldTypeCode type)
{
    const auto* found = std::ranges::find(kTypes, type, &TypeTraits::type);
    return found == std::end(kTypes) ? kUnknownType : *found;
}

}  // namespace

int defaultFieldSize(FieldTypeCode type)
{
    return traitsOf(type).size;
}

std::string_view getFieldFormat(FieldTypeCode type)
{
    return traitsOf(type).picture;
}

std::string getFieldSizeFormat(FieldTypeCode type, int width)
{
    // A long with width 0 gives "~i10", a float with width 12 "~f12.2". Types without a fixed view
    // width do not use these digits.
    const std::string digits = std::to_string(width > 0 ? width : traitsOf(type).viewWidth);
    switch (type) {
    case FT_SHORT:
    case FT_LONG:
    case FT_BYTE:
    case FT_DBF_NUMERIC:
        return "~i" + digits;
    case FT_FLOAT:
        return "~f" + digits + ".2";
    case FT_TIME:
        return "t.";
    default:
        return std::string(getFieldFormat(type));
    }
}

int getViewFieldSize(FieldTypeCode type, int size)
{
    const int width = traitsOf(type).viewWidth;
    return width == kAsWideAsItsSize ? std::max(size, 0) : width;
}

// A negative size becomes the type's own, so money with -1 gets 10; a size of 0 is kept.
DFieldDef::DFieldDef(FieldTypeCode fieldType, int fieldSize, std::string_view fieldName, std::string_view fieldTitle)
    : type(fieldType), size(fieldSize < 0 ? defaultFieldSize(fieldType) : fieldSize),
      name(fieldName.substr(0, kMaxName)), title(fieldTitle.substr(0, kMaxTitle))
{}

}  // namespace core
