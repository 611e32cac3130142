/*
 * Carries the SetRSA record between a task file and a Settings value, and reads the list of
 * drivers. Reading and storing walk the same table of key names, so a text field added there is
 * handled in both directions. Settings keep the paths as typed; located() returns a changed copy
 * for opening files, and storing that copy would replace what the user typed.
 */
#include "crypto/rsa/settings.h"

#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"

namespace sealomega {
namespace {

constexpr std::string_view kPublicPlace = "OpenType";
constexpr std::string_view kSecretPlace = "CloseType";
constexpr std::string_view kPort = "TMport";

constexpr std::pair<std::string_view, std::string Settings::*> kTexts[] = {
    {"TMdrv", &Settings::driverFile},        {"FileOpenKey", &Settings::publicRing},
    {"FileCloseKey", &Settings::secretRing}, {"TmpDir", &Settings::temporaryFolder},
    {"KeyBank", &Settings::bankKey},
};

}  // namespace

Settings Settings::from(const core::SimpleRecord& record)
{
    Settings settings{.publicPlace = KeyPlace{record.asInt(kPublicPlace)},
                      .secretPlace = KeyPlace{record.asInt(kSecretPlace)},
                      .port = record.asInt(kPort)};
    for (const auto& [key, member] : kTexts)
        settings.*member = record.asString(key);
    return settings;
}

void Settings::storeIn(core::SimpleRecord& record) const
{
    record.add(kPublicPlace, static_cast<int>(publicPlace));
    record.add(kSecretPlace, static_cast<int>(secretPlace));
    record.add(kPort, port);
    for (const auto& [key, member] : kTexts)
        record.add(key, this->*member);
}

Settings Settings::located() const
{
    Settings settings = *this;
    // The driver file stays as typed, and the bank key is left out because it is a user ID and no
    // path.
    for (std::string* path : {&settings.publicRing, &settings.secretRing, &settings.temporaryFolder})
        *path = account::remakePath(*path);
    return settings;
}

std::vector<Driver> listDrivers()
{
    std::vector<Driver> drivers;
    // A file that cannot be read gives an empty list, just as one without drivers does.
    if (core::SimpleTask list; list.readFile(account::remakePath("data\\tm_drv.ini"))) {
        for (const core::SimpleRecord& record : list.section("TM_DRIVER"))
            drivers.push_back({record.asString("Name"), record.asString("File")});
    }
    return drivers;
}

}  // namespace sealomega
