#include "comm/tcp/login.h"

#include "account/guid.h"
#include "comm/parcel/parcel.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/unique_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/ui_thread.h"

namespace tcplink {
namespace {

using parcel::Failure;

/// Borrows the next request name without using it up. While the file is there, no other workstation gets that name,
/// nor the name of the coded file, which is made from it.
class KeyFile {
public:
    KeyFile(const std::string& folder, std::string_view bytes)
    {
        const auto path = core::makeAName(folder);
        const bool created = path && platform::writeNewFile(*path, bytes, platform::Privacy::OwnerOnly);
        core::unlockAName(false);
        if (!created)
            throw Failure("session key file not created");
        path_ = *path;
    }
    KeyFile(const KeyFile&) = delete;
    KeyFile& operator=(const KeyFile&) = delete;
    ~KeyFile() { platform::removeFile(path_); }

    [[nodiscard]] std::string name() const { return core::getFileName(path_); }

private:
    std::string path_;
};

/// Gives the name of the coded file.
std::string code(const contracts::SeansBlock& block, const KeyFile& file)
{
    auto* makeSingleCode = core::getFunction(contracts::kQueueLibrary, contracts::kMakeSingleCode);
    if (!makeSingleCode)
        throw Failure(core::getDLLError());
    std::string coded;
    const contracts::CodingResult result = makeSingleCode(block.keyName, block.keyPassword, file.name(), coded);
    if (result != contracts::CodingResult::Done) {
        // The crypto module's own words, such as a bank's certificate that no longer holds, say what to mend.
        std::string failure = formatText("sign session key failed error [%d]", result);
        if (!coded.empty())
            failure += "\r\n" + coded;
        throw Failure(failure);
    }
    return coded;
}

}  // namespace

std::string signedSessionKey(const contracts::SeansBlock& block, contracts::ACodeSes& coder,
                             const std::string& sendFolder, SessionLog& log)
{
    const auto guid = ui::runOnUiThread(account::getGUID);
    const auto key = coder.sessionKey();
    if (!guid || !key)
        throw Failure("no session key");

    const KeyFile file(sendFolder, *guid + *key);
    log.write("send session GUID " + *guid);
    const std::string codedPath = sendFolder + ui::runOnUiThread([&] { return code(block, file); });
    const auto coded = platform::readFile(codedPath);
    platform::removeFile(codedPath);
    if (!coded)
        throw Failure(".. error open file with encode key");
    return *coded;
}

}  // namespace tcplink
