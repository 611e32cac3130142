/*
 * Writes the input as an answer file in a test installation, loads it as a certificate answer in
 * three window modes, then applies it as a switch signal. It aborts when a row has an unexpected
 * role, when files are left in the user's folder, or when an accepted signal leaves an unusable
 * server. The installation lasts for the whole process and is shared by all inputs.
 */
#include "account/user.h"
#include "enrol/reply/certificate_answer.h"
#include "enrol/reply/switch_signal.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "tests/support/user/user_folder.h"

#include <cstdlib>
#include <string>

namespace {

std::vector<std::string> filesOf(const std::string& folder)
{
    std::vector<std::string> names;
    for (const platform::FileInfo& entry : platform::listFolder(folder))
        names.push_back(entry.name);
    return names;
}

/// Whatever the answer holds, its entries land only in temporary files of the user's folder, which go with the window.
void loadEveryWay(const std::string& path, const std::string& userFolder)
{
    const std::vector<std::string> before = filesOf(userFolder);
    for (const auto mode : {enrolreply::WindowMode::UserCertificate, enrolreply::WindowMode::NewOrganisation,
                            enrolreply::WindowMode::BankCertificate}) {
        // Lives for one pass of the loop, so its temporary files must be gone by the comparison
        // after it.
        enrolreply::CertificateAnswer answer(path, mode);
        answer.load(true);
        for (const enrolreply::CertificateRow& row : answer.certificates.allRows())
            if (row.role != 0 && row.role != 2 && row.role != 4 && row.role != 8)
                std::abort();
        // An empty list is fine; otherwise cacert.pem has to come first.
        const auto authorities = answer.extractAuthorities();
        if (!authorities.empty() && authorities.front().entry != "cacert.pem")
            std::abort();
    }
    // Compares names in listing order, not contents.
    if (filesOf(userFolder) != before)
        std::abort();
}

/// A signal is taken only with a server that a session can call.
void switchTo(const std::string& path)
{
    // A refused signal promises nothing about the settings.
    if (enrolreply::applySwitchSignal(path) != 0)
        return;
    const core::SimpleRecord& server = account::getZBR_INIT()->record("VOR");
    if (server.asString("addr").empty() || server.asInt("port") < 1 || server.asInt("port") > 65535)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static test::UserFolder installation;
    // Set up once, after the installation it uses; later inputs overwrite the same file.
    static const std::string answerPath = [] {
        installation.setSetting("VOR", "addr", "127.0.0.1");
        return installation.folder.path(test::UserFolder::kReceive + "answer.dat");
    }();
    static const std::string userFolder = installation.folder.path(test::UserFolder::kUser);

    if (!platform::writeFile(answerPath, std::string_view(reinterpret_cast<const char*>(data), size),
                             platform::Durability::Scratch))
        std::abort();
    loadEveryWay(answerPath, userFolder);
    switchTo(answerPath);
    // Otherwise boxes from earlier inputs would pile up in the shared installation.
    installation.boxes.clear();
    return 0;
}
