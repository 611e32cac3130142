#include "starter/practicebank/rsa_seal.h"

#include "comm/parcel/parcel.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace practicebank {

using parcel::Failure;

RsaSeal::RsaSeal(const Settings& settings, const std::string& workFolder)
    : settings_(settings), workFile_(workFolder + "0.msg")
{
    engine_.setPublic(settings.publicKeys);
    engine_.setSecret(settings.secretKeys);
    engine_.setTemp(workFolder);
    engine_.noProtocol();
    if (engine_.init() != rsa::EngineExitCode::Success)
        throw Failure("cannot start the crypto engine");
}

std::optional<Opened> RsaSeal::open(std::string_view message)
{
    const auto content = transform(message, [this] { return engine_.decode(workFile_, workFile_, {}); });
    if (!content)
        return std::nullopt;

    Opened opened{withoutSendNumber(*content)};
    std::ranges::copy_if(settings_.signers, std::back_inserter(opened.signers),
                         [this](const std::string& name) { return std::ranges::count(engine_.signerList(), name); });
    return opened;
}

std::string RsaSeal::sign(std::string_view bytes)
{
    const auto message = transform(bytes, [this] { return engine_.sign(workFile_, workFile_, settings_.name, {}); });
    return message ? *message : throw Failure("cannot sign with the bank's key");
}

std::string RsaSeal::encrypt(std::string_view bytes)
{
    const auto message = transform(bytes, [this] { return engine_.code(workFile_, workFile_, settings_.signers); });
    return message ? *message : throw Failure("cannot encrypt for the client's keys");
}

// The client signs all but the first line.
std::string RsaSeal::acceptanceRequest(std::string_view typeName, std::string_view document)
{
    return formatText("%s\n%s", typeName, sign(document));
}

std::optional<std::string> RsaSeal::transform(std::string_view bytes, const std::function<rsa::EngineExitCode()>& step)
{
    if (auto file = platform::File::create(workFile_); !file || !file->write(bytes))
        throw Failure("cannot write " + workFile_);
    const auto result = step() == rsa::EngineExitCode::Success ? platform::readFile(workFile_) : std::nullopt;
    platform::removeFile(workFile_);
    return result;
}

}  // namespace practicebank
