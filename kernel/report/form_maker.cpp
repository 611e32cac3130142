#include "kernel/report/form_maker.h"

#include "kernel/report/fitting.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

constexpr std::size_t kWriteChunk = 16 * 1024;

class RaisedFlag {
public:
    explicit RaisedFlag(bool& flag) : flag_(flag), former_(std::exchange(flag, true)) {}
    ~RaisedFlag() { flag_ = former_; }

private:
    bool& flag_;
    bool former_;
};

bool isDirect(const FormObject* object)
{
    return object && !object->getVirt();
}

Alignment numberAlignment(std::uint8_t paging)
{
    if (paging & kNumberRight)
        return Alignment::Right;
    return paging & kNumberCentred ? Alignment::Centre : Alignment::Left;
}

}  // namespace

FormMaker::~FormMaker()
{
    writePending();
}

bool FormMaker::open(std::string_view path, bool append, const FileOpener& opener)
{
    if (output_)
        return fail(Error::NotReady);
    const platform::OpenOptions options{.access = platform::Access::ReadWrite,
                                        .create = append ? platform::Create::IfMissing : platform::Create::Empty};
    file_ = opener ? opener(path, options) : platform::File::open(path, options);
    const auto size = file_ ? file_->size() : std::nullopt;
    if (!size) {
        file_.reset();
        return fail(Error::CannotOpen);
    }
    file_->seek(*size);
    return open([this](char character) { write(character); });
}

bool FormMaker::open(std::function<void(char)> output)
{
    if (output_)
        return fail(Error::NotReady);
    if (!output)
        return fail(Error::CannotOpen);
    output_ = std::move(output);
    state_ = {};
    writeFailed_ = false;
    error_ = Error::None;
    return true;
}

bool FormMaker::close()
{
    if (!useObject(nullptr))
        return false;
    writePending();
    const bool written = !writeFailed_ && (!file_ || file_->sync());
    file_.reset();
    output_ = nullptr;
    error_ = written ? Error::None : Error::CannotWrite;
    return written;
}

bool FormMaker::useObject(FormObject* object)
{
    if (!output_ || (object && !object->isReady()))
        return fail(Error::NotReady);
    FormObject* const former = state_.object;
    if (object == former)
        return true;

    leaveObject(object);
    state_.object = object;
    state_.tailPrinted = false;
    if (object)
        adoptLayout(object->layout());
    else
        state_.paging &= static_cast<std::uint8_t>(~kNumberByObject);

    if (isDirect(object)) {
        object->startObject(*this, former);
        if (object->getFlags() & FormObject::kRestartsHead && isDirect(former))
            reset();
    }
    for (FormObject* changed : {former, object}) {
        if (changed)
            changed->restoreObject();
    }
    return true;
}

void FormMaker::leaveObject(const FormObject* next)
{
    if (!isDirect(state_.object))
        return;
    state_.object->endObject(*this, next);
    if (state_.object->getFlags() & FormObject::kPrintsTail && (!next || isDirect(next)))
        resume();
}

void FormMaker::adoptLayout(const FormObject::Layout& layout)
{
    if (layout.pageLength != FormObject::kKeep)
        state_.linesAsSet = layout.pageLength;
    if (layout.width != FormObject::kKeep)
        state_.width = layout.width;
    if (layout.paging != 0)
        state_.paging = layout.paging;
    if (layout.pageEnd)
        state_.pageEnd = layout.pageEnd;
    state_.pageLength = state_.linesAsSet < layout.headLines + layout.recordAndTail() ? 0 : state_.linesAsSet;
}

bool FormMaker::report(std::span<const std::string> values)
{
    if (!requireObject())
        return false;
    FormObject& object = *state_.object;
    const auto printRecord = [&] { return object.reportLine(*this) && object.reportObject(*this, values); };
    return object.getVirt() ? hold(printRecord) : checkFormList() && printRecord();
}

bool FormMaker::testReport(std::string_view everyValue)
{
    return requireObject() && report(std::vector(state_.object->fieldCount(), std::string(everyValue)));
}

bool FormMaker::line()
{
    if (!requireObject())
        return false;
    FormObject& object = *state_.object;
    if (!object.getVirt() && endPageUnlessRoom(object.layout().recordAndTail() + 1))
        return true;
    const RaisedFlag lineMode(state_.lineMode);
    const auto printLine = [&] { return object.reportLine(*this); };
    return object.getVirt() ? hold(printLine) : printLine();
}

bool FormMaker::print(std::string_view text)
{
    return requireOpen() && std::ranges::all_of(text, [this](char character) { return putChar(character); });
}

bool FormMaker::putChar(char character)
{
    if (!requireOpen())
        return false;
    if (state_.holding)
        return virtChar(character);
    if (state_.part == PagePart::NotStarted && !state_.blocked)
        startPagePart();

    output_(character);
    if (character != '\n') {
        ++state_.column;
    } else {
        state_.column = 0;
        if (state_.pageLength > 0) {
            ++state_.line;
            endPageIfFull();
        }
    }
    return !writeFailed_ || fail(Error::CannotWrite);
}

void FormMaker::startPagePart()
{
    FormObject* const object = state_.object;
    if (object && wouldFillPage(object->layout().headLines + object->layout().recordAndTail()))
        skipPage();
    state_.part = PagePart::Started;

    // A head longer than it claims to be would otherwise end the page and start itself again, for ever.
    const RaisedFlag blocked(state_.blocked);
    if (std::exchange(state_.newPage, false)) {
        if (state_.paging & kNumberAbove)
            putPage();
        state_.line = 0;
    }
    if (object)
        object->reportHead(*this);
}

void FormMaker::endPageIfFull()
{
    if (state_.part != PagePart::Tail && !state_.blocked &&
        wouldFillPage(state_.object ? state_.object->layout().tailLines : 0))
        endPage();
}

void FormMaker::endPage()
{
    if (state_.object && state_.part == PagePart::Started) {
        const RaisedFlag blocked(state_.blocked);
        state_.object->reportTail(*this);
    }
    skipPage();
}

bool FormMaker::wouldFillPage(int lines) const
{
    return state_.pageLength > 0 && state_.line + lines >= state_.pageLength;
}

bool FormMaker::endPageUnlessRoom(int lines)
{
    const bool ends = state_.part != PagePart::NotStarted && wouldFillPage(lines);
    if (ends)
        endPage();
    return ends;
}

bool FormMaker::checkFormList()
{
    if (!requireObject())
        return false;
    endPageUnlessRoom(state_.object->layout().recordAndTail());
    return true;
}

bool FormMaker::resume()
{
    if (!requireObject())
        return false;
    if (std::exchange(state_.tailPrinted, true) || state_.part == PagePart::NotStarted)
        return true;
    state_.part = PagePart::Tail;
    return state_.object->reportTail(*this);
}

bool FormMaker::skipPage()
{
    if (!requireOpen())
        return false;
    if (state_.holding) {
        state_.object->held_.back().endsPage = true;
        return openVirtual();
    }
    if (state_.line == 0)
        return true;

    const RaisedFlag blocked(state_.blocked);
    while (state_.line < state_.pageLength)
        putChar('\n');
    if (state_.paging & kNumberBelow)
        putPage();
    if (state_.pageEnd)
        print(*state_.pageEnd + '\n');
    state_.line = 0;
    state_.part = PagePart::NotStarted;
    state_.newPage = true;
    ++state_.page;
    return !writeFailed_;
}

bool FormMaker::putPage()
{
    if (!requireOpen())
        return false;
    if (state_.page == 1 && !(state_.paging & kNumberFirstPage))
        return true;

    const std::string text = state_.paging & kNumberByObject && state_.object
                                 ? state_.object->reportPage(*this)
                                 : "- " + std::to_string(state_.page) + " -";
    const auto width = static_cast<std::size_t>(std::max(state_.width, 0));
    const RaisedFlag blocked(state_.blocked);
    return print(std::string(fitInto(text.size(), width, numberAlignment(state_.paging)).before, ' ') + text + '\n');
}

bool FormMaker::block(bool on)
{
    return std::exchange(state_.blocked, on);
}

bool FormMaker::hold(const std::function<bool()>& printRecord)
{
    openVirtual();
    const RaisedFlag holding(state_.holding);
    return printRecord();
}

bool FormMaker::openVirtual()
{
    if (!requireVirtual())
        return false;
    state_.object->held_.emplace_back();
    return true;
}

bool FormMaker::virtChar(char character)
{
    if (!requireVirtual())
        return false;
    if (state_.object->held_.empty())
        openVirtual();
    state_.object->held_.back().text += character;
    return true;
}

bool FormMaker::flush()
{
    if (!requireVirtual() || state_.object->held_.empty())
        return false;
    for (const auto& [text, endsPage] : std::exchange(state_.object->held_, {})) {
        if (!text.empty() && state_.column == 0)
            checkFormList();
        print(text);
        if (endsPage)
            skipPage();
    }
    return !writeFailed_;
}

int FormMaker::getColumn() const
{
    if (!state_.holding)
        return state_.column;
    const std::string& text = state_.object->held_.back().text;
    return static_cast<int>(text.size() - (text.rfind('\n') + 1));
}

void FormMaker::write(char character)
{
    if (character == '\n')
        pending_ += '\r';
    pending_ += character;
    if (pending_.size() >= kWriteChunk)
        writePending();
}

void FormMaker::writePending()
{
    if (file_ && !file_->write(std::exchange(pending_, {})))
        writeFailed_ = true;
}

bool FormMaker::fail(Error error)
{
    error_ = error;
    return false;
}

bool FormMaker::requireOpen()
{
    return output_ || fail(Error::NotReady);
}

bool FormMaker::requireObject()
{
    return (output_ && state_.object) || fail(Error::NotReady);
}

bool FormMaker::requireVirtual()
{
    return requireObject() && (state_.object->getVirt() || fail(Error::NotReady));
}

}  // namespace core
