/*
 * Finds the start of the requested item; one function returns the text from there to the line's
 * end, the other cuts it at the next delimiter.
 */
#include "kernel/data/text/line_param.h"

#include <algorithm>

namespace core {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\b';
}

bool endsItem(char c, std::string_view delimiters)
{
    return std::ranges::any_of(delimiters,
                               [c](char delimiter) { return delimiter == ' ' ? isBlank(c) : delimiter == c; });
}

std::string_view firstItem(std::string_view text, std::string_view delimiters)
{
    return {text.begin(), std::ranges::find_if(text, [&](char c) { return endsItem(c, delimiters); })};
}

// For " ,a b ,, c\td,", index 1 and ",", it skips " ,", drops "a b ", skips ",, " and returns
// "c\td,". A negative index never enters the loop and gives an empty view.
std::string_view fromItem(std::string_view line, int index, std::string_view delimiters)
{
    for (int item = 0; item <= index && !line.empty(); ++item) {
        while (!line.empty() && (isBlank(line.front()) || endsItem(line.front(), delimiters)))
            line.remove_prefix(1);
        if (item == index)
            return line;
        line.remove_prefix(firstItem(line, delimiters).size());
    }
    return {};
}

}  // namespace

std::string getLineParam(std::string_view line, int index, std::string_view delimiters)
{
    return std::string(firstItem(fromItem(line, index, delimiters), delimiters));
}

std::string getLineRest(std::string_view line, int index, std::string_view delimiters)
{
    return std::string(fromItem(line, index, delimiters));
}

}  // namespace core
