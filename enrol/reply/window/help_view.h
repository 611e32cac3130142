#pragma once

// The bank's page for the user, shown as it came. It is outside input, and it is shown before anything has checked
// where the answer came from: so it runs nothing, opens no link and reads nothing but itself. The pictures embedded in
// the page (data: URLs) are shown; every other resource that it names, a file of this workstation, a page of the bank
// or one of the program's own, is refused without being opened.

#include <QTextBrowser>

#include <cstddef>
#include <cstdint>

namespace enrolreply {

class HelpView : public QTextBrowser {
public:
    /// A page is a few kilobytes of text; beyond this it is cut, so that a flood cannot hold up the window.
    static constexpr std::size_t kPageLimit = 256 * 1024;
    /// The time that reading and laying out HTML takes grows with the square of its elements, and doubles with each
    /// table inside a table: a page of more elements than this (tags that open one, or blocks and frames of the
    /// document read from it), or with tables nested deeper, is shown as its bare text, so that a few hundred bytes
    /// cannot hold up the window either.
    static constexpr int kMostElements = 2048;
    static constexpr int kDeepestTables = 8;
    /// Elements inside one another, of any kind, as the reader would nest them; a page needs a handful.
    static constexpr int kDeepestElements = 64;
    /// Within those limits the layout can still take minutes: Qt lays out a table's cells again for every table
    /// around it, so that a block costs twice as much for each, and more the longer it is. A block weighs one for
    /// every kLettersPerLayoutUnit letters it holds and one more, doubled for each table around it; a page whose
    /// blocks weigh more than kMostLayoutUnits together is shown as its bare text. A bank's page of a few tables
    /// weighs some hundreds.
    static constexpr int kLettersPerLayoutUnit = 64;
    static constexpr int kMostLayoutUnits = 8192;
    /// Qt lays out a line in a time that grows with the run of letters that it cannot break: a longer run, in the
    /// page or in its bare text, gets an invisible break opportunity (a zero-width space) after this many letters.
    static constexpr int kLongestRun = 64;
    /// The pixels of all pictures shown, together, as they are decoded: two of the largest. Past them a further
    /// picture is not shown.
    static constexpr std::int64_t kMostPicturePixels = 2 * 2048 * 2048;

    explicit HelpView(QWidget* parent = nullptr);

    /// HTML in cp1251.
    void showPage(const std::string& cp1251Html);

    /// The one door through which the page reaches anything beyond its text.
    [[nodiscard]] QVariant loadResource(int type, const QUrl& name) override;

private:
    std::int64_t picturePixels_ = 0;  ///< of the pictures of the page shown so far
};

}  // namespace enrolreply
