#pragma once

#include <string>

namespace sealalpha {

/// DATA\mespro.ini, section MESPRO: how keys are made and where certificate requests go. Without the file, section
/// or record every field keeps its default; a record without a key gives an empty text or false.
struct InstallationSettings {
    std::string algorithm = "ECR3410";  ///< NAME
    bool administrator = false;         ///< MODE = ADMIN
    bool floppySubfolders = false;      ///< LDIR: keys in a sub-folder of the floppy
    bool queueRequest = true;           ///< CERT_REQ
    bool requestFile = false;           ///< CERT_FILE
    std::string requestFolder;          ///< CERT_DIR, cp866
    bool requestToClipboard = false;    ///< CERT_CLIPBOARD
    std::string requestProgram;         ///< CERT_RUN, cp866
    bool printButton = false;           ///< CERT_PRINT
    std::string stateOrProvince;        ///< CERT_SP, cp866
    std::string locality;               ///< CERT_L, cp866
};

/// Read anew at each call, as an administrator may change it while the program runs.
[[nodiscard]] InstallationSettings readInstallationSettings();

}  // namespace sealalpha
