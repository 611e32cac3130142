#pragma once

// TfEditProfile: a signature's name and the utility's profile that it signs with.

#include <QString>
#include <optional>

namespace sealdelta {

struct ProfileChoice {
    QString name;
    QString profile;
    bool isDefault = false;
};

/// `defaultTaken`: another signature is the default one, so this one cannot become it. Nothing when cancelled.
[[nodiscard]] std::optional<ProfileChoice> editProfile(const ProfileChoice& start, bool defaultTaken);

}  // namespace sealdelta
