/*
 * Classifies the installation's data by the first bytes of its version file: later bytes are
 * ignored, an empty file is Other, and an unreadable one is Missing.
 */
#include "account/data_version.h"

#include "account/user.h"
#include "platform/os/file_system.h"

namespace account {

DataVersion checkDataVersion()
{
    const std::optional<std::string> bytes = platform::readFile(remakePath("DATA\\version.dat"));
    if (!bytes)
        return DataVersion::Missing;
    return bytes->starts_with(kDataVersion) ? DataVersion::Current : DataVersion::Other;
}

}  // namespace account
