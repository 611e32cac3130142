#pragma once

// The one user who works in this process: folders, settings and rights.

#include "account/rights.h"
#include "platform/os/encoding.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace core {
class TaskINI;
}

namespace account {

/// Names the installation folder, the one that holds DATA\. Empty means the current folder.
void setDefaultPath(std::string_view path);

/// Puts the installation folder in front of a relative path.
[[nodiscard]] std::string remakePath(std::string_view path);

enum class UserResult {
    NoSettings = -1,  ///< zbr.ini cannot be read, or the name is not a plain folder name
    NoRegistry = 0,   ///< qtype.dat cannot be read
    Ok = 1,
};

/// Makes DATA\USERS\<NAME>\ the current user folder and reads its files.
[[nodiscard]] UserResult initUser(std::string_view name);

/// Saves the settings when they are marked modified, then reads the user's files again. Sections and records taken
/// from the settings or the type registry die here.
UserResult reinitUser();

/// Closes the user's files. The name and the folders stay known, because the queues are packed afterwards.
void closeUser();

/// Notes who has logged in; returns the number.
std::int16_t setUserRights(std::int16_t number, RightsMask rights);
void setFullName(std::string_view name);

[[nodiscard]] const std::string& getUserName();
[[nodiscard]] const std::string& getFullName();
[[nodiscard]] std::int16_t getUserNum();
[[nodiscard]] RightsMask getUserRights();

// Folders end with a separator; the exchange folders are empty when the settings name none.
[[nodiscard]] const std::string& getUserPath();
[[nodiscard]] const std::string& getSendPath();
[[nodiscard]] const std::string& getRecievePath();

/// The user's zbr.ini, which callers may change and save; null without a user.
[[nodiscard]] core::TaskINI* getZBR_INIT();

/// Writes the user's zbr.ini at once. False without a user, or when it could not be written.
[[nodiscard]] bool saveSettings();

/// A value of the first record of a section of zbr.ini; empty, or 0, when absent. Moves no cursor.
[[nodiscard]] std::string settingText(std::string_view section, std::string_view key);
[[nodiscard]] int settingNumber(std::string_view section, std::string_view key);

/// The user's loc.ini; null unless localisation is on.
[[nodiscard]] core::TaskINI* getZBR_LOCALE();

/// The localised text, or the fallback when localisation is off or loc.ini lacks the section. A section that lacks
/// the key gives an empty text. The file's bytes are taken to be in the fallback's code page.
[[nodiscard]] std::string get_LOCALE(std::string_view section, std::string_view key, std::string_view fallback);
[[nodiscard]] WinText get_LOCALE(std::string_view section, std::string_view key, const WinText& fallback);

[[nodiscard]] int getZVQ_Mode();

/// Appends a time-stamped line to zbr.log. The first call that finds no section LOG in the settings switches the log
/// off for the rest of the process.
void zbr_log(std::string_view source, std::string_view text);

}  // namespace account
