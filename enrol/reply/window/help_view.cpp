#include "enrol/reply/window/help_view.h"

#include "platform/ui/text.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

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

/// The picture that a data: URL carries; nothing for any other URL and for anything that is not a sane picture.
std::optional<QImage> embeddedPicture(const QUrl& name)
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
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kLargestPictureSide || size.height() > kLargestPictureSide)
        return std::nullopt;
    QImage picture = reader.read();
    if (picture.isNull())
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

/// The page without its markup, as text, read by our own single pass.
std::string bareText(std::string_view page)
{
    std::string text;
    for (std::size_t at = 0; at < page.size();) {
        if (page[at] != '<') {
            text += page[at++];
            continue;
        }
        const std::size_t end = page.find('>', at);
        if (end == page.npos)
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

/// Whether the document, as read and not yet laid out, is one that is laid out in a moment: few enough blocks and
/// frames, and tables nested no deeper than a page needs. What is counted is what the reader made, so no spelling of
/// the markup gets past.
bool isModest(const QTextDocument& page)
{
    return page.blockCount() + framesIn(*page.rootFrame()) <= HelpView::kMostElements &&
           tableDepthIn(*page.rootFrame()) <= HelpView::kDeepestTables;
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
    QVariant loadResource(int type, const QUrl& name) override { return view_.loadResource(type, name); }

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
    // The page is read into a document of its own, which nothing lays out yet, and measured there; the view is given
    // that very document, or the page's bare text when the document is past the limits.
    const std::string_view page = std::string_view(cp1251Html).substr(0, kPageLimit);
    if (openingTagsIn(page) <= kMostElements) {
        auto read = std::make_unique<PageDocument>(*this);
        read->setDefaultFont(font());
        read->setHtml(ui::toQString(WinText::fromBytes(page)));
        if (isModest(*read)) {
            QTextDocument* shown = document();
            setDocument(read.release());
            delete shown;
            return;
        }
    }
    setPlainText(ui::toQString(WinText::fromBytes(bareText(page))));
}

QVariant HelpView::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource)
        if (std::optional<QImage> picture = embeddedPicture(name))
            return *std::move(picture);
    return refused(type);
}

}  // namespace enrolreply
