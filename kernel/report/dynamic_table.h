#pragma once

#include "kernel/report/fitting.h"
#include "kernel/report/form_object.h"

namespace core {

/// The borders of all tables created from now on: 0 draws boxes, any other number plain dashes and bars.
void setStyle(int number);

/// The eleven characters of "┌┬┐├┼┤└┴┘─│", in that order. A shorter text changes nothing.
void setStyle(std::string_view characters);

/// A table with borders, described at run time: add its columns, create() it and hand it to a FormMaker.
class DynamicTable final : public FormObject {
public:
    enum ColumnFlag { kLeft = 1, kRight = 2, kCentred = 4, kWrap = 0x10, kNoMargins = 0x20 };
    enum class Error { None = 0, NoMemory = 1, WrongState = 2, TooManyColumns = 3, BadAlignment = 4, BadWidth = 5 };

    explicit DynamicTable(std::size_t maximumColumns);

    /// The prefix and the suffix stand around the column in every line of the table.
    bool addField(std::string_view title, int width, int flags = kLeft, char fill = ' ', std::string_view prefix = {},
                  std::string_view suffix = {});
    bool create();

    /// Undoes create(); the columns stay.
    void clearAll();

    /// A separator before every record, in place of the one below the head.
    void useLine(bool on);

    [[nodiscard]] Error error() const { return error_; }

    bool reportHead(FormMaker& writer) override;
    bool reportLine(FormMaker& writer) override;
    bool reportObject(FormMaker& writer, std::span<const std::string> values) override;
    bool reportTail(FormMaker& writer) override;

private:
    struct Column {
        std::string title;
        std::size_t width;
        Alignment alignment;
        bool wraps;
        std::size_t margin;
        char fill;
        std::string prefix;
        std::string suffix;
    };

    enum class Rows { Titles, Values };

    bool fail(Error error);
    void countLines();
    [[nodiscard]] std::string formSpecial(std::string_view corners, char horizontal) const;
    [[nodiscard]] std::string formHead() const;
    [[nodiscard]] std::string formTable(std::span<const std::string> texts, Rows rows) const;

    std::size_t maximumColumns_;
    std::vector<Column> columns_;
    bool separatesRecords_ = false;
    char vertical_ = '|';
    std::string head_;
    std::string separator_;
    std::string bottom_;
    Error error_ = Error::None;
};

}  // namespace core
