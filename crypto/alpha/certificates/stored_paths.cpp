/*
 * Converts paths between the form that the settings keep and the form that the user reads.
 */
#include "crypto/alpha/certificates/stored_paths.h"

#include "crypto/alpha/keys/key_library.h"
#include "platform/certs/carrier.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"

#include <algorithm>

namespace sealalpha {
namespace {

std::string withBackslashes(std::string_view path)
{
    std::string spelt(path);
    std::ranges::replace(spelt, '/', '\\');
    return spelt;
}

}  // namespace

std::string storedInInstallation(std::string_view storedPath)
{
    // The installation folder may end in either separator, as it was given on the command line or not.
    const std::string installation = withBackslashes(resolved(""));
    // Both sides are spelt with backslashes only for the comparison. With the installation at
    // "c:\seal\", the path "c:/seal/mespro/bank/" becomes "mespro\bank\", while "d:/certs/" lies
    // outside and comes back with its own slashes.
    std::string path = withBackslashes(storedPath);
    if (installation.empty() || !path.starts_with(installation))
        return std::string(storedPath);
    return path.substr(installation.size());
}

std::string storedInInstallation(const QString& realPath)
{
    return storedInInstallation(ui::storedPath(realPath));
}

QString shownPath(std::string_view storedPath)
{
    if (storedPath.empty() || platform::certs::isFloppyPath(storedPath) || platform::certs::isTokenPath(storedPath))
        return ui::toQString(storedPath);
    QString real = ui::realPath(resolved(storedPath));
    // The conversion to a real path may drop the final separator. It is put back as '/', so that a
    // stored folder still reads as a folder.
    if ((storedPath.ends_with('\\') || storedPath.ends_with('/')) && !real.endsWith('/'))
        real += '/';
    return real;
}

}  // namespace sealalpha
