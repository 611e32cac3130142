#include "crypto/alpha/keys/installation_settings.h"

#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"

namespace sealalpha {

InstallationSettings readInstallationSettings()
{
    core::SimpleTask file;
    if (!file.readFile(account::remakePath("DATA\\mespro.ini")) || file.section("MESPRO").empty())
        return {};
    const core::SimpleRecord& record = file.record("MESPRO");
    const auto flag = [&](std::string_view key, std::string_view yes = "YES") { return record.asString(key) == yes; };
    return {
        .algorithm = record.asString("NAME"),
        .administrator = flag("MODE", "ADMIN"),
        .floppySubfolders = flag("LDIR"),
        .queueRequest = flag("CERT_REQ"),
        .requestFile = flag("CERT_FILE"),
        .requestFolder = record.asString("CERT_DIR"),
        .requestToClipboard = flag("CERT_CLIPBOARD"),
        .requestProgram = record.asString("CERT_RUN"),
        .printButton = flag("CERT_PRINT"),
        .stateOrProvince = record.asString("CERT_SP"),
        .locality = record.asString("CERT_L"),
    };
}

}  // namespace sealalpha
