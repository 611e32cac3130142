/*
 * Looks up the values that a form names and puts them into its texts. expand finds the references
 * in a text and passes them to valueOf, which completes the name with expandName, fetches the
 * value and formats it if a bracket follows. A value put in is not searched for further
 * references.
 */
#include "documents/printing/zovuzovo/form_values.h"

#include "kernel/data/values/characters.h"
#include "kernel/data/values/data_container.h"
#include "kernel/data/values/string_format.h"

namespace docdesk {
namespace {

// Names can point at each other in a circle, and a text can be made of itself over and over.
constexpr int kMostIndirections = 32;
constexpr std::size_t kLongestExpansion = 65536;

}  // namespace

std::string FormValues::get(const std::string& name) const
{
    const auto own = own_.find(name);
    return own != own_.end() ? own->second : given_->asString(name);
}

bool FormValues::has(const std::string& name) const
{
    const core::DataContainer* given = given_->find(name);
    // A value that the form set counts even when its text is empty; a given one must hold
    // something.
    return own_.contains(name) || (given && given->hasValue());
}

std::vector<std::string> FormValues::ownNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, text] : own_)
        names.push_back(name);
    return names;
}

int FormValues::row(const std::string& counter) const
{
    const auto found = rows_.find(counter);
    return found == rows_.end() ? 0 : found->second;
}

std::string FormValues::expandName(std::string_view name) const
{
    int stepsLeft = kMostIndirections;
    return expandName(name, stepsLeft);
}

std::string FormValues::expandName(std::string_view name, int& stepsLeft) const
{
    // With P holding "SUM#i" and i in row 2, "&P" becomes "SUM2". One budget covers the whole
    // chain, and a circle ends as an empty name.
    if (name.starts_with('&'))
        return --stepsLeft < 0 ? std::string() : expandName(get(expandName(name.substr(1), stepsLeft)), stepsLeft);

    const std::size_t mark = name.find('#');
    const std::size_t tail = std::min(name.find('('), name.size());
    // A # after the bracket belongs to the picture, not to the name.
    if (mark >= tail)
        return std::string(name);
    const int number = row(std::string(name.substr(mark + 1, tail - mark - 1)));
    return std::string(name.substr(0, mark))
        .append(number == 0 ? "" : std::to_string(number))
        .append(name.substr(tail));
}

std::string FormValues::valueOf(std::string_view reference) const
{
    const std::size_t bracket = reference.find('(');
    std::string value = get(expandName(reference.substr(0, bracket)));
    if (bracket == reference.npos)
        return value;

    const std::string_view format = reference.substr(bracket + 1);
    std::string picture = "{#}";
    if (const std::size_t comma = format.find(','); comma != format.npos) {
        // The closing bracket is dropped: in "SUM(8,$P)" the picture becomes "$P", and the value
        // of P is then used as the picture.
        picture = format.substr(comma + 1);
        if (!picture.empty())
            picture.pop_back();
        if (picture.starts_with('$'))
            picture = get(picture.substr(1));
    }
    return core::sformat(value, picture, std::min(core::leadingNumber(format), core::StringFormat::kMaxLength));
}

std::string FormValues::expand(std::string_view text) const
{
    std::string result;
    while (result.size() < kLongestExpansion) {
        const std::size_t start = text.find('@');
        const std::size_t end = start == text.npos ? start : text.find_first_of("@ ", start + 1);
        if (end == text.npos) {
            result += text;
            break;
        }
        // A space before the second @ means that the first was plain text: "a @ b@N@" keeps "a @ "
        // and goes on at "b@N@".
        if (text[end] == '@')
            result.append(text.substr(0, start)).append(valueOf(text.substr(start + 1, end - start - 1)));
        else
            result += text.substr(0, end + 1);
        text.remove_prefix(end + 1);
    }
    return result.substr(0, kLongestExpansion);
}

}  // namespace docdesk
