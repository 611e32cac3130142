/*
 * Converts between QString and the UTF-8 strings of the platform's path functions, which do the
 * actual translation.
 */
#include "platform/ui/paths.h"

#include "platform/os/path_resolver.h"

namespace ui {

std::string storedPath(const QString& realPath)
{
    return platform::storedPath(realPath.toStdString());
}

QString realPath(std::string_view storedPath)
{
    return QString::fromStdString(platform::resolvePath(storedPath));
}

}  // namespace ui
