/*
 * Opens, signs and encrypts messages through a file-based token library. Each operation sets up a
 * fresh library context, then hands transform() a step that works on the work file in place;
 * transform() writes the bytes, runs the step and reads the result back. The work file path
 * belongs to the object, so two calls on one object must not overlap. Failures of set-up, signing
 * and encryption are thrown, while a message that does not decode gives an empty result.
 */
#include "starter/practicebank/token_seal.h"

#include "comm/parcel/parcel.h"
#include "crypto/ukt/ukt_owners.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace practicebank {
namespace {

using parcel::Failure;

std::string winName(std::string_view dosText)
{
    return DOS2WIN(dosText).bytes();
}

}  // namespace

// The settings are held by reference and must outlive this object. The folder is joined to the
// file name as it stands, so it has to end with its separator.
TokenSeal::TokenSeal(const Settings& settings, const std::string& workFolder)
    : settings_(settings), workFile_(workFolder + "0.msg"), name_(winName(settings.name)),
      password_(winName(settings.password))
{}

std::optional<Opened> TokenSeal::open(std::string_view message)
{
    ukt::Context context;
    if (ukt::createDContext(context) != ZBR_OK)
        throw Failure("cannot start the token library");

    // Any of the client's signers may have encrypted it.
    const char* const keys = settings_.publicKeys.c_str();
    for (const std::string& signer : settings_.signers) {
        if (I_ZBRAddToDContext(context.get(), keys, settings_.secretKeys.c_str(), name_.c_str(), password_.c_str(),
                               keys, winName(signer).c_str(), 0) != ZBR_OK)
            throw Failure("cannot read the bank's key or a signer's");
    }
    // Input and output are the same file, so transform() finds the decoded text where it put the
    // message.
    const auto content =
        transform(message, [&](const char* file) { return I_ZBRDecodeFile(file, file, context.get()); });
    if (!content)
        return std::nullopt;

    std::vector<std::string> good;
    // The context can name the signers once decoding has succeeded. Their names come back in the
    // library's encoding and are turned to cp866 to compare with the settings.
    for (const std::string& name : ukt::signerNames(context.get()))
        good.push_back(WIN2DOS(WinText::fromBytes(name)));
    Opened opened{withoutSendNumber(*content)};
    // The result keeps the order of the settings and drops names they don't list: with A, B, C
    // configured and C, X, A found, it holds A, C.
    std::ranges::copy_if(settings_.signers, std::back_inserter(opened.signers),
                         [&good](const std::string& name) { return std::ranges::count(good, name) > 0; });
    return opened;
}

std::string TokenSeal::sign(std::string_view bytes)
{
    ukt::Context context;
    if (ukt::createEContext(context) != ZBR_OK)
        throw Failure("cannot start the token library");
    const auto message = transform(bytes, [&](const char* file) {
        return I_ZBRMakeSignFile(context.get(), file, file, settings_.publicKeys.c_str(), settings_.secretKeys.c_str(),
                                 name_.c_str(), password_.c_str());
    });
    return message ? *message : throw Failure("cannot sign with the bank's key");
}

std::string TokenSeal::encrypt(std::string_view bytes)
{
    ukt::Context context;
    if (ukt::createEContext(context) != ZBR_OK)
        throw Failure("cannot start the token library");
    const char* const keys = settings_.publicKeys.c_str();
    // All signers go into one context before the single encoding call, so one message serves them
    // all.
    for (const std::string& signer : settings_.signers) {
        if (I_ZBRAddToEContext(context.get(), keys, settings_.secretKeys.c_str(), name_.c_str(), password_.c_str(),
                               keys, winName(signer).c_str(), 0) != ZBR_OK)
            throw Failure("cannot encrypt for the client's keys");
    }
    const auto message = transform(bytes, [&](const char* file) { return I_ZBREncodeFile(context.get(), file, file); });
    return message ? *message : throw Failure("cannot encrypt for the client's keys");
}

// The client signs what follows the first line that begins with "PAYMENT".
std::string TokenSeal::acceptanceRequest(std::string_view typeName, std::string_view document)
{
    return formatText("%s\nPAYMENT\n%s", typeName, sign(document));
}

std::optional<std::string> TokenSeal::transform(std::string_view bytes, const Step& step)
{
    // The file object ends with this statement, before the step opens the same path by name.
    if (auto file = platform::File::create(workFile_); !file || !file->write(bytes))
        throw Failure("cannot write " + workFile_);
    // A failed step and an unreadable result look the same to the caller. The content is read
    // before the removal below, which happens in both cases.
    const auto result = step(workFile_.c_str()) == ZBR_OK ? platform::readFile(workFile_) : std::nullopt;
    platform::removeFile(workFile_);
    return result;
}

}  // namespace practicebank
