#include "platform/ui/text.h"

namespace ui {
namespace {

using platform::CodePage;

QString decode(std::string_view bytes, CodePage page)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [page](char byte) { return QChar(platform::toUnicode(byte, page)); });
    return text;
}

std::string encode(QStringView text, CodePage page, char missing)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (const QChar character : text) {
        if (!character.isLowSurrogate())
            bytes += platform::fromUnicode(character.unicode(), page).value_or(missing);
    }
    return bytes;
}

}  // namespace

QString toQString(const WinText& text)
{
    return decode(text.bytes(), CodePage::Windows1251);
}

QString toQString(std::string_view dosText)
{
    return toQString(DOS2WIN(dosText));
}

WinText toWin(QStringView text, char missing)
{
    return WinText::fromBytes(encode(text, CodePage::Windows1251, missing));
}

std::string toDos(QStringView text)
{
    return WIN2DOS(toWin(text));
}

QString fromCp866(std::string_view text)
{
    return decode(text, CodePage::Dos866);
}

std::string toCp866(QStringView text)
{
    return encode(text, CodePage::Dos866, '?');
}

}  // namespace ui
