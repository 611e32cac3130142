#pragma once

#include "kernel/report/form_object.h"
#include "platform/os/file.h"

#include <array>
#include <concepts>
#include <functional>

namespace core {

/// Takes the place of platform::File::open.
using FileOpener = std::function<std::optional<platform::File>(std::string_view, const platform::OpenOptions&)>;

/// Writes a plain-text report, cut into pages, and prints the heads and tails of its objects at the page breaks.
/// After false, error() says why. An object must live for as long as it is current.
class FormMaker : public SystemObject {
public:
    enum class Error { None = 0, NoMemory = 1, NotReady = 2, CannotOpen = 3, CannotWrite = 4 };

    FormMaker() = default;
    FormMaker(const FormMaker&) = delete;
    FormMaker& operator=(const FormMaker&) = delete;

    /// Closes the file without a tail.
    ~FormMaker() override;

    /// The file's lines end in CR LF.
    [[nodiscard]] bool open(std::string_view path, bool append = false, const FileOpener& opener = {});
    [[nodiscard]] bool open(std::function<void(char)> output);

    /// Leaves the current object. True only when the whole report is on the disk.
    bool close();

    /// A page length of 0 turns paging off.
    void setLines(int lines) { state_.linesAsSet = state_.pageLength = lines; }
    void setWidth(int width) { state_.width = width; }
    void setPaging(std::uint8_t flags) { state_.paging = flags; }
    void setPageNum(int number) { state_.page = number; }

    /// Null leaves the current object for none.
    bool useObject(FormObject* object);

    /// Print one record of the current object.
    bool report(std::span<const std::string> values);
    template <std::convertible_to<std::string_view>... Texts>
    bool report(const Texts&... values)
    {
        return report(std::array<std::string, sizeof...(Texts)>{std::string(std::string_view(values))...});
    }
    bool testReport(std::string_view everyValue);

    /// Prints the object's line text once more, unless the page ends here.
    bool line();

    bool print(std::string_view text);
    bool putChar(char character);

    /// Has the next output start with the head.
    void reset() { state_.part = PagePart::NotStarted; }

    /// Prints the object's tail now, once in each use of the object.
    bool resume();

    bool skipPage();
    bool putPage();

    /// While it is on, pages neither start nor end by themselves. Gives the former setting.
    bool block(bool on);

    /// Ends the page when one more record and the tail would fill it.
    bool checkFormList();

    // For a virtual object: start holding a record back, add to it, and print all that is held.
    bool openVirtual();
    bool virtChar(char character);
    bool flush();

    [[nodiscard]] Error error() const { return error_; }
    [[nodiscard]] int getPageNum() const { return state_.page; }
    [[nodiscard]] int getWidth() const { return state_.width; }
    [[nodiscard]] int getColumn() const;
    [[nodiscard]] bool inLineMode() const { return state_.lineMode; }

private:
    enum class PagePart { NotStarted, Started, Tail };

    struct State {
        FormObject* object = nullptr;
        int page = 1;
        int linesAsSet = 0;
        int pageLength = 0;
        int width = 0;
        int column = 0;
        int line = 0;
        std::uint8_t paging = 0;
        PagePart part = PagePart::NotStarted;
        bool newPage = true;
        bool tailPrinted = false;
        bool lineMode = false;
        bool blocked = false;
        bool holding = false;
        std::optional<std::string> pageEnd;
    };

    bool fail(Error error);
    bool requireOpen();
    bool requireObject();
    bool requireVirtual();
    void leaveObject(const FormObject* next);
    void adoptLayout(const FormObject::Layout& layout);
    bool hold(const std::function<bool()>& printRecord);
    [[nodiscard]] bool wouldFillPage(int lines) const;
    bool endPageUnlessRoom(int lines);
    void startPagePart();
    void endPage();
    void endPageIfFull();
    void write(char character);
    void writePending();

    std::function<void(char)> output_;  // empty while closed
    std::optional<platform::File> file_;
    std::string pending_;
    bool writeFailed_ = false;
    Error error_ = Error::None;
    State state_;
};

}  // namespace core
