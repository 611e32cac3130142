#include "enrol/reply/window/help_view.h"

#include "platform/ui/text.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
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

bool isNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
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

/// Whether the page is one that the HTML reader reads and lays out in a moment: few enough elements, and tables
/// nested no deeper than a page needs.
bool isModest(std::string_view page)
{
    int elements = 0;
    int tables = 0;
    for (std::size_t at = page.find('<'); at != page.npos; at = page.find('<', at + 1)) {
        const bool closing = at + 1 < page.size() && page[at + 1] == '/';
        std::size_t name = at + (closing ? 2 : 1);
        std::string word;
        for (; name < page.size() && isNameCharacter(page[name]) && word.size() < 8; ++name)
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(page[name])));
        if (word.empty())
            continue;
        if (!closing && ++elements > HelpView::kMostElements)
            return false;
        if (word == "table" && (closing ? --tables : ++tables) > HelpView::kDeepestTables)
            return false;
        tables = std::max(tables, 0);
    }
    return true;
}

}  // namespace

HelpView::HelpView(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setSearchPaths({});
    // A provider of the document, or one that the whole program set, would be asked before loadResource().
    document()->setResourceProvider([](const QUrl&) { return QVariant(); });
}

void HelpView::showPage(const std::string& cp1251Html)
{
    const std::string_view page = std::string_view(cp1251Html).substr(0, kPageLimit);
    if (isModest(page))
        setHtml(ui::toQString(WinText::fromBytes(page)));
    else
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
