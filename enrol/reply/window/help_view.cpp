#include "enrol/reply/window/help_view.h"

#include "platform/ui/text.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace enrolreply {
namespace {

constexpr int kLargestPictureSide = 2048;

/// Picture formats that are pixels only. A vector picture may name files of its own, so it is never decoded.
bool isPixelFormat(const QByteArray& format)
{
    for (const char* allowed : {"png", "jpeg", "jpg", "gif", "bmp"})
        if (format == allowed)
            return true;
    return false;
}

/// The picture that a data: URL carries; nothing for any other URL, for anything that is not a sane picture, and for
/// one of more pixels than are left.
std::optional<QImage> embeddedPicture(const QUrl& name, std::int64_t pixelsLeft)
{
    if (name.scheme().compare("data", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QByteArray text = name.path(QUrl::FullyEncoded).toLatin1();
    const qsizetype comma = text.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    const QByteArray header = text.left(comma).toLower();
    if (!header.startsWith("image/"))
        return std::nullopt;
    const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1));
    QByteArray bytes = header.endsWith(";base64") ? QByteArray::fromBase64(payload) : payload;

    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    // The kind is told by the first bytes alone. A vector picture's reader opens the pictures it names as soon as it is
    // asked its size, so no other reader may see the bytes.
    const QByteArray format = QImageReader::imageFormat(&source);
    if (!isPixelFormat(format))
        return std::nullopt;
    QImageReader reader(&source, format);
    reader.setAutoDetectImageFormat(false);
    const auto fits = [pixelsLeft](QSize size) {
        return size.isValid() && size.width() <= kLargestPictureSide && size.height() <= kLargestPictureSide &&
               std::int64_t{size.width()} * size.height() <= pixelsLeft;
    };
    // The size that the header gives, before anything is decoded, and the size of what was.
    if (!fits(reader.size()))
        return std::nullopt;
    QImage picture = reader.read();
    if (picture.isNull() || !fits(picture.size()))
        return std::nullopt;
    return picture;
}

/// What the document gets in place of a refused resource. It must be something: given nothing, the document and its
/// picture handler would go and read a file of that name themselves.
QVariant refused(int type)
{
    if (type == QTextDocument::ImageResource) {
        QImage nothing(1, 1, QImage::Format_ARGB32);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    return QString();
}

constexpr QChar kBreakOpportunity(0x200B);  // zero-width space

/// Whether a line may break after the character, plainly: white space, or a break that is here already. A picture
/// counts as one, so that no break goes in right behind it.
bool isBreak(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator || c == kBreakOpportunity || c == QChar::ObjectReplacementCharacter;
}

/// Where the text needs a break opportunity: after every HelpView::kLongestRun letters without one, moved on past the
/// second half of a surrogate pair and past a combining mark, which belong to the letter before them.
std::vector<qsizetype> breaksNeededIn(QStringView text)
{
    std::vector<qsizetype> breaks;
    qsizetype run = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (isBreak(c)) {
            run = 0;
            continue;
        }
        if (run >= HelpView::kLongestRun && !c.isLowSurrogate() && !c.isMark()) {
            breaks.push_back(at);
            run = 0;
        }
        ++run;
    }
    return breaks;
}

QString withBreakOpportunities(const QString& text)
{
    QString broken;
    qsizetype from = 0;
    for (const qsizetype at : breaksNeededIn(text)) {
        broken += QStringView(text).mid(from, at - from);
        broken += kBreakOpportunity;
        from = at;
    }
    broken += QStringView(text).mid(from);
    return broken;
}

/// The same in every block of a document that nothing has laid out yet, each break in the format of the letter
/// before it. One edit, so that a layout that there may be is told once.
void addBreakOpportunities(QTextDocument& page)
{
    QTextCursor cursor(&page);
    cursor.beginEditBlock();
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        const std::vector<qsizetype> breaks = breaksNeededIn(block.text());
        // From the end, so that the places before stay where they were.
        for (auto at = breaks.rbegin(); at != breaks.rend(); ++at) {
            cursor.setPosition(block.position() + static_cast<int>(*at));
            cursor.insertText(QString(kBreakOpportunity));
        }
    }
    cursor.endEditBlock();
}

/// The page without its markup, as text, read by our own single pass.
QString bareText(const QString& page)
{
    QString text;
    for (qsizetype at = 0; at < page.size();) {
        if (page[at] != u'<') {
            text += page[at++];
            continue;
        }
        const qsizetype end = page.indexOf(u'>', at);
        if (end < 0)
            break;
        at = end + 1;
    }
    return text;
}

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

/// An upper bound of the elements that the HTML reader makes of the page, whatever their spelling: it opens one at
/// every "<" that, after any white space, is not followed by "/" or "!". Its reading takes time with the square of the
/// elements nested in one another, so a page past the limit is not given to it at all.
int openingTagsIn(std::string_view page)
{
    int tags = 0;
    for (std::size_t at = page.find('<'); at != page.npos; at = page.find('<', at + 1)) {
        std::size_t next = at + 1;
        while (next < page.size() && isSpace(page[next]))
            ++next;
        if (next == page.size() || (page[next] != '/' && page[next] != '!'))
            ++tags;
    }
    return tags;
}

/// The page as the HTML reader lexes it, in the reader's own terms: white space after "<" and around names is skipped,
/// names are taken in either case, with character references and in quotes, a quoted value may hold ">", and a closing
/// tag closes the nearest open element of its name or, when there is none, nothing.
class PageLexer {
public:
    explicit PageLexer(const QString& page) : text_(page) {}

    /// The page without its style sheets: every "style" element with all it holds and every "link" element. A sheet's
    /// rules are matched against every element and all its ancestors, so a few of them over a deep page hold the reader
    /// for minutes. A "style" attribute matches nothing and stays.
    QString withoutStyleSheets()
    {
        QString kept;
        qsizetype from = 0;
        qsizetype sheetFrom = -1;  // where the open "style" element began
        for (pos_ = 0; pos_ < text_.size();) {
            if (text_[pos_] != u'<') {
                ++pos_;
                continue;
            }
            const qsizetype start = pos_;
            const Tag tag = nextTag();
            if (sheetFrom >= 0) {
                if (tag.closing && tag.name == u"style") {
                    from = pos_;
                    sheetFrom = -1;
                }
            } else if (!tag.closing && (tag.name == u"style" || tag.name == u"link")) {
                kept += QStringView(text_).mid(from, start - from);
                from = pos_;
                if (tag.name == u"style")
                    sheetFrom = start;
            }
        }
        if (sheetFrom < 0)
            kept += QStringView(text_).mid(from);
        return kept;
    }

    /// How deep the elements are nested at the deepest point, counted up to just past the limit. The reader closes some
    /// of them by itself (a paragraph at the next one, a cell at the next cell); these are counted as still open, so
    /// the figure is never below its own.
    int deepestNesting(int limit)
    {
        std::vector<QString> open;
        std::size_t deepest = 0;
        for (pos_ = 0; pos_ < text_.size();) {
            if (text_[pos_] != u'<') {
                ++pos_;
                continue;
            }
            const Tag tag = nextTag();
            if (tag.comment)
                continue;
            if (tag.closing) {
                const auto match = std::find(open.rbegin(), open.rend(), tag.name);
                if (match != open.rend())
                    open.erase(std::next(match).base(), open.end());
            } else if (!isVoid(tag.name)) {
                open.push_back(tag.name);
                deepest = std::max(deepest, open.size());
                if (deepest > static_cast<std::size_t>(limit))
                    break;
            }
        }
        return static_cast<int>(deepest);
    }

private:
    struct Tag {
        QString name;
        bool closing = false;
        bool comment = false;
    };

    static bool isVoid(const QString& name)
    {
        return name == u"br" || name == u"img" || name == u"hr" || name == u"meta";
    }

    bool at(QChar c, qsizetype ahead = 0) const { return pos_ + ahead < text_.size() && text_[pos_ + ahead] == c; }

    void skipSpace()
    {
        while (pos_ < text_.size() && text_[pos_].isSpace() && text_[pos_] != QChar::ParagraphSeparator)
            ++pos_;
    }

    void skipPast(QChar end)
    {
        while (pos_ < text_.size())
            if (text_[pos_++] == end)
                return;
    }

    /// A character reference, "&" already read: what it stands for when it is a number, and "&" otherwise (named
    /// references stand for no letter of a name that matters here).
    QString reference()
    {
        const qsizetype recover = pos_;
        qsizetype length = 0;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_++];
            if (c.isSpace() || pos_ - recover > 9)
                break;
            if (c == u';') {
                const QStringView entity = QStringView(text_).mid(recover, length);
                if (length > 1 && entity[0] == u'#') {
                    bool ok = false;
                    const bool hex = entity.size() > 1 && (entity[1] == u'x' || entity[1] == u'X');
                    const uint code = entity.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
                    if (ok && code <= 0x10FFFF) {
                        const char32_t character = code;
                        return QString::fromUcs4(&character, 1);
                    }
                }
                break;
            }
            ++length;
        }
        pos_ = recover;
        return QStringLiteral("&");
    }

    QString word()
    {
        QString word;
        if (at(u'"') || at(u'\'')) {
            const QChar quote = text_[pos_++];
            while (pos_ < text_.size()) {
                const QChar c = text_[pos_++];
                if (c == quote)
                    break;
                if (c == u'&')
                    word += reference();
                else
                    word += c;
            }
            return word;
        }
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_];
            if (c == u'>' || (c == u'/' && at(u'>', 1)) || c == u'<' || c == u'=' || c.isSpace())
                break;
            ++pos_;
            if (c == u'&')
                word += reference();
            else
                word += c;
        }
        return word;
    }

    /// The tag at "<", read past its ">".
    Tag nextTag()
    {
        ++pos_;
        skipSpace();
        Tag tag;
        if (at(u'!')) {
            tag.comment = true;
            ++pos_;
            if (at(u'-') && at(u'-', 1)) {
                const qsizetype end = text_.indexOf(QStringLiteral("-->"), pos_ + 2);
                pos_ = end < 0 ? text_.size() : end + 3;
            } else {
                skipPast(u'>');
            }
            return tag;
        }
        if (at(u'/')) {
            ++pos_;
            tag.closing = true;
            tag.name = word().toLower().trimmed();
            skipPast(u'>');
            return tag;
        }
        tag.name = word().toLower();
        // The attributes, whose quoted values may hold ">".
        while (pos_ < text_.size()) {
            skipSpace();
            if (at(u'>') || at(u'/'))
                break;
            if (word().isEmpty())
                break;
            skipSpace();
            if (at(u'=')) {
                ++pos_;
                skipSpace();
                word();
            }
        }
        skipPast(u'>');
        return tag;
    }

    const QString text_;
    qsizetype pos_ = 0;
};

/// How deep the tables inside a frame are nested, itself not counted.
int tableDepthIn(const QTextFrame& frame)
{
    int deepest = 0;
    for (const QTextFrame* child : frame.childFrames())
        deepest = std::max(deepest, tableDepthIn(*child) + (qobject_cast<const QTextTable*>(child) ? 1 : 0));
    return deepest;
}

int framesIn(const QTextFrame& frame)
{
    int frames = 0;
    for (const QTextFrame* child : frame.childFrames())
        frames += 1 + framesIn(*child);
    return frames;
}

/// What laying out the blocks of a frame weighs, in units of HelpView: its blocks, by their length, each doubled for
/// every table around it. Counted only where the tables are nested no deeper than HelpView::kDeepestTables.
std::int64_t layoutUnitsOf(const QTextFrame& frame, int tablesAround)
{
    std::int64_t units = 0;
    for (QTextFrame::iterator at = frame.begin(); !at.atEnd(); ++at) {
        if (const QTextFrame* child = at.currentFrame())
            units += layoutUnitsOf(*child, tablesAround + (qobject_cast<const QTextTable*>(child) ? 1 : 0));
        else
            units += (1 + std::int64_t{at.currentBlock().length()} / HelpView::kLettersPerLayoutUnit) << tablesAround;
    }
    return units;
}

/// Whether the document, as read and not yet laid out, is one that is laid out in a moment: few enough blocks and
/// frames, tables nested no deeper than a page needs, and a layout that weighs little. What is measured is what the
/// reader made, so no spelling of the markup gets past.
bool isModest(const QTextDocument& page)
{
    return page.blockCount() + framesIn(*page.rootFrame()) <= HelpView::kMostElements &&
           tableDepthIn(*page.rootFrame()) <= HelpView::kDeepestTables &&
           layoutUnitsOf(*page.rootFrame(), 0) <= HelpView::kMostLayoutUnits;
}

/// The document that the page is read into. It asks the view for every resource, and nobody else: given nothing, a
/// document would read a file of that name itself.
class PageDocument : public QTextDocument {
public:
    explicit PageDocument(HelpView& view) : QTextDocument(&view), view_(view)
    {
        // A provider of the document, or one that the whole program set, would be asked before loadResource().
        setResourceProvider([](const QUrl&) { return QVariant(); });
    }

protected:
    /// Kept once given, so that a picture is decoded, and counted against the page's pixels, once however often it is
    /// drawn.
    QVariant loadResource(int type, const QUrl& name) override
    {
        QVariant resource = view_.loadResource(type, name);
        addResource(type, name, resource);
        return resource;
    }

private:
    HelpView& view_;
};

}  // namespace

HelpView::HelpView(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setSearchPaths({});
    setDocument(new PageDocument(*this));
}

void HelpView::showPage(const std::string& cp1251Html)
{
    // The page loses its style sheets and is measured as the reader lexes it; then it is read into a document of its
    // own, which nothing lays out yet, and measured there; the view is given that very document, with its long runs
    // broken, or the bare text of the page without its sheets, broken alike, when the page is past the limits at
    // either step.
    picturePixels_ = 0;
    const std::string_view page = std::string_view(cp1251Html).substr(0, kPageLimit);
    const QString markup = PageLexer(ui::toQString(WinText::fromBytes(page))).withoutStyleSheets();
    if (openingTagsIn(page) <= kMostElements &&
        PageLexer(markup).deepestNesting(kDeepestElements) <= kDeepestElements) {
        auto read = std::make_unique<PageDocument>(*this);
        read->setDefaultFont(font());
        read->setHtml(markup);
        if (isModest(*read)) {
            read->setUndoRedoEnabled(false);
            addBreakOpportunities(*read);
            QTextDocument* shown = document();
            setDocument(read.release());
            delete shown;
            return;
        }
    }
    setPlainText(withBreakOpportunities(bareText(markup)));
}

QVariant HelpView::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource)
        if (std::optional<QImage> picture = embeddedPicture(name, kMostPicturePixels - picturePixels_)) {
            picturePixels_ += std::int64_t{picture->width()} * picture->height();
            return *std::move(picture);
        }
    return refused(type);
}

}  // namespace enrolreply
