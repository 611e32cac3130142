#pragma once

// A new user of the system: a folder of its own under data\users\, filled from another user's folder.

#include <functional>
#include <string>
#include <string_view>

namespace enlist {

enum class Outcome {
    Created = 0,
    Refused = 1,  ///< a wrong command line, or a name that would lead out of data\users\ (nothing is written)
    Failed = 2,   ///< the new user exists, the template does not, or a required file could not be copied
};

/// The same rule as the user's login: a plain folder name, free of "/", "\" and "..", and one that the disk can
/// hold. Takes the name as typed, in UTF-8.
[[nodiscard]] bool isUserName(std::string_view name);

/// Makes data\users\<newUser>\ below the folder from the files of data\users\<templateUser>\. The names are as
/// typed, in UTF-8, and so is what `say` is told: a name that cp866 lacks is shown as it was typed. An empty folder
/// is the current one.
Outcome addUser(std::string_view newUser, std::string_view templateUser,
                const std::function<void(std::string_view)>& say, std::string_view folder = {});

}  // namespace enlist
