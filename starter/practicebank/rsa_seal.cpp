/*
 * Opens, signs and encrypts through an engine that works on files. Each operation writes its bytes
 * to the one work file, lets the engine replace them in place, reads the result back and deletes
 * the file, so calls on the same object must not overlap. An acceptance request is a signed
 * document whose packets are then taken apart and put together again without the file name.
 */
#include "starter/practicebank/rsa_seal.h"

#include "comm/parcel/parcel.h"
#include "crypto/rsa/engine/packet.h"
#include "platform/os/byte_order.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace practicebank {

using parcel::Failure;

namespace {

/// Where a packet's body begins and how long it is; nothing for a packet that runs to the end or is cut short.
std::optional<std::pair<std::size_t, std::size_t>> bodyOf(std::string_view message, std::size_t at)
{
    // The two low bits of the first byte choose how many bytes the big-endian length takes, and 0
    // marks a packet without a length. With low bits 1, the length fills the two bytes after the
    // first and the body begins at at + 3.
    constexpr std::size_t kFieldSizes[] = {1, 2, 4, 0};
    if (at >= message.size())
        return std::nullopt;
    const std::size_t field = kFieldSizes[static_cast<std::uint8_t>(message[at]) & 3];
    if (field == 0 || message.size() < at + 1 + field)
        return std::nullopt;
    const std::size_t length = platform::getBigEndian(message, at + 1, field);
    if (message.size() < at + 1 + field + length)
        return std::nullopt;
    return std::pair(at + 1 + field, length);
}

/// The engine names the document of a message by the path it was signed from, which is the bank's work file. The
/// name is no part of the signature, so the document that the client is to accept goes without it.
std::string withoutDocumentName(const std::string& signedMessage)
{
    // The message must be a signature packet with the literal packet right behind it. If the
    // signature has a one-byte length of 70, its body begins at 2 and the literal packet at 72.
    const auto signature = bodyOf(signedMessage, 0);
    const std::size_t literalAt = signature ? signature->first + signature->second : 0;
    const auto literal = signature ? bodyOf(signedMessage, literalAt) : std::nullopt;
    if (!literal || literal->second < 2)
        throw Failure("cannot read the bank's signed document");
    const std::string_view body = std::string_view(signedMessage).substr(literal->first, literal->second);
    // The body holds one leading byte, the length of the name, the name, and then the rest. For a
    // name of 5 bytes the rest begins at 7.
    const std::size_t nameLength = static_cast<std::uint8_t>(body[1]);
    if (body.size() < 2 + nameLength)
        throw Failure("cannot read the bank's signed document");
    // The braces make a string of two characters, the old first byte and a name length of zero;
    // parentheses would be read as a count and a fill character.
    std::string unnamed{body.front(), '\0'};
    unnamed += body.substr(2 + nameLength);
    // The new body is never longer than the old one, so its length fits a field of the old size.
    const auto field = static_cast<rsa::LengthField>(signedMessage[literalAt] & 3);
    return signedMessage.substr(0, literalAt) + rsa::packet(rsa::PacketType::Literal, unnamed, field);
}

}  // namespace

// The settings are kept by reference and must outlive the seal. The folder is joined as it stands,
// so it must end with a separator.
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
    // A signer the engine reports but the settings do not list is left out.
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
    return formatText("%s\n%s", typeName, withoutDocumentName(sign(document)));
}

// A work file that cannot be written throws, while a step that fails gives nothing: open() passes
// that on, and sign() and encrypt() turn it into a Failure.
std::optional<std::string> RsaSeal::transform(std::string_view bytes, const std::function<rsa::EngineExitCode()>& step)
{
    if (auto file = platform::File::create(workFile_); !file || !file->write(bytes))
        throw Failure("cannot write " + workFile_);
    const auto result = step() == rsa::EngineExitCode::Success ? platform::readFile(workFile_) : std::nullopt;
    // Done after a failed step too, so that the input does not stay on disk.
    platform::removeFile(workFile_);
    return result;
}

}  // namespace practicebank
