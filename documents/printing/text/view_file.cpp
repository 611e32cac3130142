/*
 * Prints a text line by line, switching fonts, margins and page settings as the commands in it
 * ask. Lines are split at backquotes and form feeds; the text between goes out in runs of frame
 * characters or of other characters, and commands become keys that change the fields here or the
 * engine at once. A new text or frame font reaches the engine with the next run. A page end is
 * remembered and carried out when a further run or command comes.
 */
#include "documents/printing/text/view_file.h"

#include "documents/printing/leading_real.h"
#include "kernel/data/values/characters.h"
#include "platform/ui/text.h"

#include <algorithm>

namespace docdesk {
namespace {

constexpr std::size_t kLongestLine = 2047;
constexpr char kEndOfText = '\x1A';

bool isFrame(char character)
{
    const auto code = static_cast<unsigned char>(character);
    return code >= 0xB0 && code <= 0xDF;
}

}  // namespace

ViewFile::ViewFile(TPrintObject2& engine, PrinterCommands commands) : engine_(engine), commands_(std::move(commands))
{
    // The hook reads the fields when it is called, so a later LineHeight or HeightDelta takes
    // effect by itself. It holds this object, which is why the destructor takes it away.
    engine_.SetLineHeightHook([this](double height) {
        return (lineHeight_ > 0 ? lineHeight_ * printing::kInchesPerPixel : height) +
               heightDelta_ * printing::kInchesPerPixel;
    });
    engine_.FSetACMode(false);
    // DEFAULT may contain LeftChars, which measures with the engine's font, so a font must be set
    // before it; the second call passes on what DEFAULT changed.
    engine_.SetFontInformation(textFont_);
    applyCommand("DEFAULT");
    engine_.SetFontInformation(textFont_);
    applyPageNumbers();
}

ViewFile::~ViewFile()
{
    engine_.SetLineHeightHook(nullptr);
}

void ViewFile::print(std::string_view text)
{
    std::string plain(text.substr(0, text.find(kEndOfText)));
    std::erase(plain, '\r');
    engine_.SetProgressMax(static_cast<int>(plain.size()));

    for (std::string_view rest = plain; !rest.empty() && engine_.isActive();) {
        std::string_view line = rest.substr(0, kLongestLine);
        line = line.substr(0, line.find('\n'));
        rest.remove_prefix(line.size());
        // A line of exactly 2047 characters takes its line break with it, so no empty line
        // follows.
        if (rest.starts_with('\n'))
            rest.remove_prefix(1);
        // The blank makes printRuns do its work for an empty line too, such as opening a pending
        // page.
        printLine(line.empty() ? " " : line);
        engine_.UpdateBar(static_cast<int>(plain.size() - rest.size()));
    }
}

void ViewFile::printLine(std::string_view line)
{
    constexpr std::string_view kMarks = "`\f";
    bool inCommand = false;
    // A form feed ends an open command, whose text is then printed, and so is the text after a
    // backquote that is not closed in its line.
    for (auto end = line.find_first_of(kMarks); end != line.npos; end = line.find_first_of(kMarks)) {
        const bool formFeed = line[end] == '\f';
        if (inCommand && !formFeed)
            applyCommand(line.substr(0, end));
        else
            printRuns(line.substr(0, end));
        if (formFeed)
            applyCommand("PAGE_END");
        inCommand = !inCommand && !formFeed;
        line.remove_prefix(end + 1);
    }
    printRuns(line);
    engine_.NextLine();
    returnToIndent();
}

void ViewFile::printRuns(std::string_view text)
{
    while (!text.empty()) {
        const bool frame = isFrame(text.front());
        // The run stops at the first character of the other kind; it holds at least text.front(),
        // so the loop moves on.
        const std::string_view run(text.begin(), std::ranges::find(text, !frame, isFrame));
        text.remove_prefix(run.size());

        startPendingPage();
        engine_.SetFontInformation(frame ? frameFont_ : textFont_);
        if (!layoutApplied_)
            applyLayout();
        if (frame)
            engine_.WriteFrame(run);
        else
            engine_.WriteLine(DOS2WIN(run));
    }
}

void ViewFile::startPendingPage()
{
    if (std::exchange(pageEndPending_, false)) {
        engine_.NewPage();
        returnToIndent();
    }
}

void ViewFile::returnToIndent()
{
    engine_.SetXPosition(engine_.GetRealPosX({.mode = CoordOffsetType::CO_REL}));
}

void ViewFile::applyCommand(std::string_view command)
{
    // Two form feeds in a row leave an empty page if PAGE_END holds @PAGE_END: the second opens
    // the page that the first asked for, then asks for another.
    startPendingPage();
    for (const auto& [key, value] : commands_.keysOf(command))
        applyKey(key, value);
}

void ViewFile::applyKey(std::string_view key, std::string_view value)
{
    if (applyFontKey(key, value) || applyPageKey(key, leadingReal(value) * kInchesPerCentimetre))
        return;

    const int number = core::leadingNumber(value);
    if (key == "PageLine") {
        numberFormat_ = DOS2WIN(value);
    } else if (key == "PageAlign") {
        numberAlignment_ = static_cast<Alignment>(number);
    } else if (key == "PagesAll") {
        showTotal_ = number != 0;
    } else if (key == "LineHeight") {
        lineHeight_ = number;
    } else if (key == "HeightDelta") {
        heightDelta_ = number;
    } else if (key == "ShowBar") {
        showBar_ = number != 0;
    } else if (key == "LeftChars") {
        engine_.SetRegion(number * engine_.GetTextWidthInches("0"_win), 0);
        returnToIndent();
    } else if (key == "@PAGE_END") {
        pageEndPending_ = true;
    } else if (key == "@LANDSCAPE") {
        engine_.SetOrientation(printing::Orientation::Landscape);
        // The height of the turned page differs, and the place of the number is counted from it.
        applyPageNumbers();
    }
}

bool ViewFile::applyFontKey(std::string_view key, std::string_view value)
{
    const int number = core::leadingNumber(value);
    // Font, Draw and Page pick the font that the following keys change, and the choice outlasts
    // the command. Until one is picked, the other font keys do nothing.
    if (key == "Font")
        selectedFont_ = &textFont_;
    else if (key == "Draw")
        selectedFont_ = &frameFont_;
    else if (key == "Page")
        selectedFont_ = &numberFont_;
    else if (!selectedFont_)
        return false;
    else if (key == "FontName")
        selectedFont_->name = ui::toQString(value);
    else if (key == "FontSize")
        selectedFont_->size = number > 0 ? number : selectedFont_->size;
    else if (key == "FontBold")
        selectedFont_->bold = number != 0;
    else if (key == "FontItalic")
        selectedFont_->italic = number != 0;
    else if (key == "FontUnderline")
        selectedFont_->underline = number != 0;
    else if (key == "FontSet")
        selectedFont_->charset = number;
    else
        return false;
    return true;
}

bool ViewFile::applyPageKey(std::string_view key, double inches)
{
    if (key == "PageWidth" || key == "PageHeight") {
        (key == "PageWidth" ? pageSize_.rwidth() : pageSize_.rheight()) = inches;
        engine_.SetPageSize(pageSize_);
    } else if (key == "PageTop") {
        margins_.setTop(inches);
    } else if (key == "PageBottom") {
        margins_.setBottom(inches);
    } else if (key == "PageLeft") {
        margins_.setLeft(inches);
    } else if (key == "PageRight") {
        margins_.setRight(inches);
    } else {
        return false;
    }
    applyLayout();
    return true;
}

void ViewFile::applyLayout()
{
    layoutApplied_ = true;
    engine_.SetMargins(margins_);
    applyPageNumbers();
    returnToIndent();
}

void ViewFile::applyPageNumbers()
{
    const double y = engine_.pages().turned(pageSize_).height() - margins_.bottom();
    if (!engine_.SetPageNumberInformation(y, numberFormat_, numberAlignment_, showTotal_, numberFont_))
        numberFormat_ = {};  // one message is enough
}

}  // namespace docdesk
