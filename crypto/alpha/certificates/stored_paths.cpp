#include "crypto/alpha/certificates/stored_paths.h"

#include "crypto/alpha/keys/key_library.h"
#include "platform/ui/paths.h"

#include <algorithm>

namespace sealalpha {

std::string storedInInstallation(std::string_view storedPath)
{
    const std::string installation = resolved("");
    if (installation.empty() || !storedPath.starts_with(installation))
        return std::string(storedPath);
    std::string relative(storedPath.substr(installation.size()));
    std::ranges::replace(relative, '/', '\\');
    return relative;
}

std::string storedInInstallation(const QString& realPath)
{
    return storedInInstallation(ui::storedPath(realPath));
}

}  // namespace sealalpha
