#pragma once

#include "kernel/data/taskfile/simple_record.h"

namespace sealomega {

inline constexpr std::string_view kKeySection = "KeyRSA";
inline constexpr std::string_view kSettingsSection = "SetRSA";

/// Where a keyring is kept. A touch-memory key holds only secret ones.
enum class KeyPlace { File = 0, Board = 1, Key = 2 };

/// The record of section SetRSA. Paths are as the user typed them.
struct Settings {
    KeyPlace publicPlace = KeyPlace::File;
    KeyPlace secretPlace = KeyPlace::File;
    std::string driverFile;
    int port = 0;
    std::string publicRing;
    std::string secretRing;
    std::string temporaryFolder;
    std::string bankKey;  ///< the first user ID of the bank's public key, byte for byte

    [[nodiscard]] static Settings from(const core::SimpleRecord& record);
    void storeIn(core::SimpleRecord& record) const;

    /// With the paths that are relative to the installation made absolute.
    [[nodiscard]] Settings located() const;
};

struct Driver {
    std::string name;
    std::string file;
};

/// The touch-memory drivers of DATA\tm_drv.ini, in its order.
[[nodiscard]] std::vector<Driver> listDrivers();

}  // namespace sealomega
