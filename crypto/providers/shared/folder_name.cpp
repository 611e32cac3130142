#include "crypto/providers/shared/folder_name.h"

namespace providers {

std::string keyFolderName(std::string_view ownerName)
{
    const std::size_t firstBlank = ownerName.find(' ');
    if (firstBlank == std::string_view::npos)
        return std::string(ownerName);
    std::string folder(ownerName.substr(0, firstBlank));
    const std::string_view rest = ownerName.substr(firstBlank + 1);
    const std::size_t secondBlank = rest.find(' ');
    if (secondBlank == std::string_view::npos || rest.empty())
        return folder;
    folder += rest.front();
    if (secondBlank + 1 < rest.size())
        folder += rest[secondBlank + 1];
    return folder;
}

}  // namespace providers
