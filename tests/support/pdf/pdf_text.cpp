/*
 * Runs pdftotext and pdfinfo and turns their output into pages, words and a title. In pdfPages a
 * page line opens a PdfPage and the word lines after it fill that page; pdfTexts joins those
 * words. When a tool fails, the test is marked as failed and the result is empty.
 */
#include "tests/support/pdf/pdf_text.h"

#include "platform/os/process.h"

#include <algorithm>
#include <charconv>
#include <gtest/gtest.h>
#include <sstream>

namespace test {
namespace {

constexpr double kPointsPerInch = 72;

// Turns points into inches: xMin="36.0" gives 0.5. from_chars stops by itself at the closing
// quote.
double attribute(const std::string& element, const std::string& name)
{
    const std::string lead = name + "=\"";
    double points = 0;
    std::from_chars(&element.at(element.find(lead) + lead.size()), element.data() + element.size(), points);
    return points / kPointsPerInch;
}

// Takes what lies between the first '>' and the last '<' of a one-line element, then decodes its
// entities.
std::string contentOf(const std::string& element)
{
    const std::size_t start = element.find('>') + 1;
    std::string text = element.substr(start, element.rfind('<') - start);
    // The ampersand comes last so that nothing is decoded twice: "&amp;lt;" ends as "&lt;", not as
    // "<".
    constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities) {
        for (auto at = text.find(entity); at != text.npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), character);
    }
    return text;
}

}  // namespace

PdfWord PdfPage::word(const std::string& text) const
{
    const auto found = std::ranges::find(words, text, &PdfWord::text);
    if (found != words.end())
        return *found;
    // The test goes on after this failure with an empty word at position 0.
    ADD_FAILURE() << "no word " << text << " in: " << this->text();
    return {};
}

std::string PdfPage::text() const
{
    std::string result;
    for (const PdfWord& word : words)
        result += (result.empty() ? "" : " ") + word.text;
    return result;
}

std::vector<PdfPage> pdfPages(const std::string& path)
{
    const auto run = platform::runProcess({"pdftotext", {"-raw", "-bbox", path, "-"}});
    if (!run || run->exitCode != 0) {
        ADD_FAILURE() << "pdftotext cannot read " << path;
        return {};
    }
    std::vector<PdfPage> pages;
    std::istringstream lines(run->output);
    // std::ws drops indentation and blank lines, so the checks below can look at the start of the
    // line.
    for (std::string line; std::getline(lines >> std::ws, line);) {
        if (line.starts_with("<page "))
            pages.push_back({attribute(line, "width"), attribute(line, "height")});
        else if (line.starts_with("<word "))
            pages.back().words.push_back(
                {contentOf(line), attribute(line, "xMin"), attribute(line, "yMin"), attribute(line, "xMax")});
    }
    return pages;
}

std::vector<std::string> pdfTexts(const std::string& path)
{
    std::vector<std::string> texts;
    for (const PdfPage& page : pdfPages(path))
        texts.push_back(page.text());
    return texts;
}

std::string pdfTitle(const std::string& path)
{
    const auto run = platform::runProcess({"pdfinfo", {path}});
    if (!run || run->exitCode != 0) {
        ADD_FAILURE() << "pdfinfo cannot read " << path;
        return {};
    }
    constexpr std::string_view kTitle = "Title:";
    std::istringstream lines(run->output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(kTitle))
            return line.substr(line.find_first_not_of(' ', kTitle.size()));
    }
    // A document without a title line gives an empty text and no failure.
    return {};
}

}  // namespace test
