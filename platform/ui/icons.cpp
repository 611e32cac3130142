#include "platform/ui/icons.h"

#include <QApplication>
#include <QFile>
#include <QPointer>

namespace ui {
namespace {

/// Lists ask for their row icons at every repaint, and an icon keeps what it has rendered.
struct IconCache : QObject {
    using QObject::QObject;

    std::map<std::string, QIcon, std::less<>> icons;
};

}  // namespace

QIcon icon(std::string_view name)
{
    static QPointer<IconCache> cache;
    if (!cache)
        cache = new IconCache(qApp);
    if (const auto known = cache->icons.find(name); known != cache->icons.end())
        return known->second;

    const QString path = ":/icons/" + QLatin1String(name.data(), static_cast<qsizetype>(name.size())) + ".svg";
    return cache->icons[std::string(name)] = QFile::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace ui
