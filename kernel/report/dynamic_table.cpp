/*
 * Prints a table whose columns are set at run time. Columns are added first; create then forms the
 * head, the separator and the bottom line once as finished text and closes the table to new
 * columns. After that the report functions only print these texts, and formTable lays out each
 * record. The border characters are shared by all tables and are read in create, so a later
 * setStyle does not change a table that is ready.
 */
#include "kernel/report/dynamic_table.h"

#include "kernel/report/form_maker.h"
#include "platform/os/encoding.h"

#include <algorithm>
#include <bit>

namespace core {
namespace {

// StylePlace counts bytes in these strings, so every drawing character must take exactly one,
// which it would not in UTF-8.
constexpr std::string_view kBoxStyle = "┌┬┐├┼┤└┴┘─│"_dos;
constexpr std::string_view kPlainStyle = "---|+|----|";
// The first three are starts of triples: left end, junction, right end. The last two are single
// characters.
enum StylePlace : std::size_t { kTop = 0, kMiddle = 3, kBottom = 6, kHorizontal = 9, kVertical = 10 };

constexpr std::size_t kLongestTitle = 63;
constexpr int kMostTitleRows = 4;
constexpr int kWidestColumn = 255;

std::string& style()
{
    static std::string characters(kBoxStyle);
    return characters;
}

std::string formField(std::string_view text, std::size_t width, Alignment alignment, char fill)
{
    const Fit fit = fitInto(text.size(), width, alignment);
    return std::string(fit.before, fill).append(text, fit.skipped, fit.length).append(fit.after, fill);
}

}  // namespace

void setStyle(int number)
{
    setStyle(number == 0 ? kBoxStyle : kPlainStyle);
}

void setStyle(std::string_view characters)
{
    // A string shorter than the 11 places is ignored and the old style stays, so create can index
    // the borders without a check.
    if (characters.size() >= kBoxStyle.size())
        style() = characters;
}

DynamicTable::DynamicTable(std::size_t maximumColumns) : FormObject(Kind::DynamicTable), maximumColumns_(maximumColumns)
{}

bool DynamicTable::addField(std::string_view title, int width, int flags, char fill, std::string_view prefix,
                            std::string_view suffix)
{
    if (ready_)
        return fail(Error::WrongState);
    if (columns_.size() == maximumColumns_)
        return fail(Error::TooManyColumns);
    // At most one alignment may be given; none means left.
    if (std::popcount(static_cast<unsigned>(flags & (kLeft | kRight | kCentred))) > 1)
        return fail(Error::BadAlignment);
    if (width < 1 || width > kWidestColumn)
        return fail(Error::BadWidth);

    const Alignment unlessRight = flags & kCentred ? Alignment::Centre : Alignment::Left;
    columns_.push_back({.title = std::string(title.substr(0, kLongestTitle)),
                        .width = static_cast<std::size_t>(width),
                        .alignment = flags & kRight ? Alignment::Right : unlessRight,
                        .wraps = (flags & kWrap) != 0,
                        .margin = flags & kNoMargins ? 0U : 1U,
                        .fill = fill,
                        .prefix = std::string(prefix),
                        .suffix = std::string(suffix)});
    ++fieldCount_;
    return true;
}

bool DynamicTable::create()
{
    // A table that is ready must go through clearAll before it can be created again.
    if (ready_ || columns_.empty())
        return fail(Error::WrongState);
    const std::string_view borders = style();
    // Must come before formHead, since formTable puts this character between the cells.
    vertical_ = borders[kVertical];
    head_ = formSpecial(borders.substr(kTop), borders[kHorizontal]) + formHead();
    separator_ = formSpecial(borders.substr(kMiddle), borders[kHorizontal]);
    bottom_ = formSpecial(borders.substr(kBottom), borders[kHorizontal]);
    // Leaves out the newline. Columns of 10 and 5 with margins and no prefix or suffix give 1 + 13
    // + 8 = 22.
    layout_.width = static_cast<int>(bottom_.size() - 1);
    // Needs the finished `head_`, because it counts the newlines in it.
    countLines();
    ready_ = true;
    return true;
}

void DynamicTable::clearAll()
{
    // The columns stay, so more can be added and create can be called again, then with the style
    // of that moment.
    head_ = separator_ = bottom_ = "";
    ready_ = false;
}

void DynamicTable::useLine(bool on)
{
    separatesRecords_ = on;
    countLines();
}

void DynamicTable::countLines()
{
    layout_.lineTextLines = separatesRecords_ ? 1 : 0;
    layout_.headLines = static_cast<int>(std::ranges::count(head_, '\n')) - layout_.lineTextLines;
    layout_.objectLines = 1;
    layout_.tailLines = 1;
}

bool DynamicTable::reportHead(FormMaker& writer)
{
    // When records are separated, reportLine prints the line under the titles, and printing it
    // here too would double it.
    return writer.print(head_) && (separatesRecords_ || writer.print(separator_));
}

bool DynamicTable::reportLine(FormMaker& writer)
{
    // Prints when records are separated or the writer is in line mode; otherwise there is nothing
    // to do, which counts as success.
    return !(separatesRecords_ || writer.inLineMode()) || writer.print(separator_);
}

bool DynamicTable::reportObject(FormMaker& writer, std::span<const std::string> values)
{
    return writer.print(formTable(values, Rows::Values));
}

bool DynamicTable::reportTail(FormMaker& writer)
{
    return writer.print(bottom_);
}

/// `corners` begins with the left end, the junction and the right end of the line.
std::string DynamicTable::formSpecial(std::string_view corners, char horizontal) const
{
    std::string line(1, corners[0]);
    for (const Column& column : columns_)
        line += column.prefix + std::string(column.width + 2 * column.margin, horizontal) + column.suffix + corners[1];
    // The loop puts a junction after the last column as well, and this turns it into the right
    // end. With the plain style and widths 2 and 1, `|----+---+` becomes `|----+---|`. At least
    // one column is needed, or the left end would be replaced.
    line.back() = corners[2];
    return line + '\n';
}

std::string DynamicTable::formHead() const
{
    std::vector<std::string> titles;
    for (const Column& column : columns_)
        titles.push_back(column.title);
    return formTable(titles, Rows::Titles);
}

std::string DynamicTable::formTable(std::span<const std::string> texts, Rows rows) const
{
    const bool titles = rows == Rows::Titles;
    // Views into the caller's texts, shortened from the front as the rows use them up.
    std::vector<std::string_view> rests(texts.begin(), texts.end());
    // Missing values become empty cells and surplus ones are dropped.
    rests.resize(columns_.size());

    std::string lines;
    int count = 0;
    // The test comes last, so a record without any text still gets one row.
    do {
        lines += vertical_;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const Column& column = columns_[i];
            // Titles always wrap. A column that does not wrap uses up its whole value in the first
            // row, where formField fits it to the width, and stays empty in further rows.
            const std::size_t end = titles || column.wraps ? wordBreak(rests[i], 0, column.width) : rests[i].size();
            const std::string cell =
                formField(rests[i].substr(0, end), column.width, titles ? Alignment::Centre : column.alignment,
                          titles ? ' ' : column.fill);
            const std::string margin(column.margin, ' ');
            lines += column.prefix + margin + cell + margin + column.suffix + vertical_;
            rests[i].remove_prefix(end);
        }
        // Rows go on until every text is used up, but titles end after four and lose what is left.
        lines += '\n';
    } while (!std::ranges::all_of(rests, &std::string_view::empty) && !(titles && ++count == kMostTitleRows));
    return lines;
}

bool DynamicTable::fail(Error error)
{
    // Returns false so that a caller can record the reason and leave in one statement.
    error_ = error;
    return false;
}

}  // namespace core
