#pragma once

#include <functional>
#include <optional>
#include <string>

namespace queuedesk {

struct ArchiveForm {
    std::string name;
    std::string path;
};

/// Renames the archive that is given, or else creates one. The editor stays open until `save` succeeds or the user
/// cancels.
void editArchive(const std::optional<ArchiveForm>& existing, std::function<bool(const ArchiveForm&)> save);

}  // namespace queuedesk
