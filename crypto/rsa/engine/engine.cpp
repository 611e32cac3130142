/*
 * Runs the engine's operations on files and keeps their protocol. Signing, encrypting, decoding
 * and checking each pass a Call and a piece of work to run(), which demands an earlier init(),
 * writes the heading, turns exceptions into exit codes and stores what the work found out for the
 * getters. The paths set beforehand are shared by the operations, while each Call collects its own
 * protocol text, which is appended to the protocol file at the end. Changing a pass phrase goes
 * its own way, without run().
 */
#include "crypto/rsa/engine/engine.h"

#include "crypto/rsa/engine/encryption.h"
#include "crypto/rsa/engine/primitives.h"
#include "crypto/rsa/engine/signature.h"
#include "crypto/rsa/engine/unwrapping.h"
#include "crypto/rsa/engine/work_files.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/split_text.h"

namespace rsa {
namespace {

constexpr std::size_t kLongestList = 32;
constexpr std::size_t kLongestListEntry = 65;

constexpr char kBell = '\a';

constexpr std::string_view kExitLine = "------------------- RSA Exit Code = %d, %s\n";

using Work = std::function<EngineExitCode(Call&)>;

// Throws instead of returning a failure, so a missing input ends as InputMissing and not as the
// calling operation's own error code.
Source openInput(Call& call)
{
    auto input = Source::open(call.input);
    if (!input) {
        call.protocol.write("\aFile [%s] does not exist.\n", call.input);
        throw EngineExit{EngineExitCode::InputMissing};
    }
    return std::move(*input);
}

/// Makes the output from the input, which is closed again before the output takes its place.
bool transform(Call& call, const std::function<bool(const Source&, const Sink&)>& step)
{
    // Optional, so that the input can be closed before the end of the function. Input and output
    // may be the same path, and save() must not meet a file that is still open.
    std::optional<Source> input = openInput(call);
    OutputFile output(call);
    if (!step(*input, output.sink()))
        return false;
    input.reset();
    output.save();
    return true;
}

EngineExitCode decodeInput(Call& call)
{
    return rsaDecryptFile(call, openInput(call));
}

// Both bad_alloc and other standard exceptions leave the code at its starting value, OutOfMemory;
// the protocol tells them apart. An EngineExit adds no text, because its thrower has written the
// reason.
EngineExitCode exitCodeOf(const Work& work, Call& call)
{
    EngineExitCode code = EngineExitCode::OutOfMemory;
    try {
        code = work(call);
    } catch (const EngineExit& exit) {
        code = exit.code;
    } catch (const std::bad_alloc&) {
        call.protocol.write("\n\aOut of memory.\n");
    } catch (const std::exception& error) {
        call.protocol.write("\n\aError: %s\n", error.what());
    }
    // Signatures found good before the failure must not be reported as the result of the
    // operation.
    if (code != EngineExitCode::Success)
        call.signers.clear();
    return code;
}

// Cuts silently: of 40 entries the first 32 stay, and an entry of 70 characters keeps 65.
std::vector<std::string> shortened(std::vector<std::string> list)
{
    list.resize(std::min(list.size(), kLongestList));
    for (std::string& entry : list)
        entry.resize(std::min(entry.size(), kLongestListEntry));
    return list;
}

/// The lines that the protocol marks with a bell, without the bells; a bell alone on its line marks the next one.
/// Some failures ring no bell: then the last line said.
std::string failureOf(std::string_view protocol)
{
    std::string alerts;
    std::string last;
    bool marked = false;
    for (const auto piece : platform::splitText(protocol, '\n')) {
        std::string line(piece);
        const bool bell = std::erase(line, kBell) > 0;
        if (!line.empty())
            last = line;
        // In "\a\nBad or missing CTB_CKE byte.\n" the first line is empty once its bell is gone,
        // so it sets the mark, and the next line is taken for it. Further empty lines in between
        // keep the mark.
        if ((!bell && !marked) || line.empty()) {
            marked = marked || bell;
            continue;
        }
        alerts.append(alerts.empty() ? "" : "\n").append(line);
        marked = false;
    }
    // Several alerts come back as several lines, in the order of the protocol.
    return alerts.empty() ? last : alerts;
}

}  // namespace

void Engine::setTemp(std::string_view folder)
{
    paths_.temporaryFolder = folder;
    if (!folder.empty() && !platform::isSeparator(folder.back())) {
        // Appends the kind of separator that the folder's path uses first, or a backslash if it
        // has none: "tmp" becomes "tmp\". An empty folder stays empty, which puts protocol.txt
        // into the current one.
        const std::size_t separator = folder.find_first_of(platform::kSeparators);
        paths_.temporaryFolder += separator == std::string_view::npos ? '\\' : folder[separator];
    }
    protocolPath_ = paths_.temporaryFolder + "protocol.txt";
}

EngineExitCode Engine::init()
{
    if (!algorithmsAvailable())
        return EngineExitCode::NoResources;
    // The flag is set before the file is created, so the engine counts as initialised even if
    // there is no protocol or it cannot be created. A second init() stops at the first condition
    // and leaves the existing file as it is.
    if (!std::exchange(initialised_, true) && !protocolPath_.empty() && platform::File::create(protocolPath_))
        record(formatText("                             RSA Protocol\n\n                 Initialized at %s\n\n",
                          nowText()));
    return EngineExitCode::Success;
}

void Engine::close()
{
    // A second call does nothing, so the destructor can call close() after the user has done so.
    if (!std::exchange(initialised_, false))
        return;
    record(formatText("\n                  RSA Protocol closed %s\n", nowText()));
    signers_.clear();
    recipients_.clear();
}

EngineExitCode Engine::sign(std::string_view input, std::string_view output, std::string_view userId,
                            std::string_view passPhrase)
{
    return run("SIGN", {paths_, input, output, {passPhrase}}, [userId](Call& call) {
        if (!transform(call, [&](const Source& from, const Sink& to) { return signFile(call, from, userId, to); })) {
            call.protocol.write("\aSignature error\n");
            return EngineExitCode::SigningFailed;
        }
        call.protocol.write("\nSignature file: %s\n", call.output);
        return EngineExitCode::Success;
    });
}

EngineExitCode Engine::code(std::string_view input, std::string_view output, std::span<const std::string> recipients)
{
    // The work runs before run() returns, so it may hold views of the caller's arguments and a
    // span of the recipients.
    return run("CODE", {paths_, input, output}, [recipients](Call& call) {
        const auto encrypt = [&](const Source& from, const Sink& to) {
            return encryptFile(call, from, recipients, to);
        };
        if (!transform(call, encrypt)) {
            call.protocol.write("\aEncryption error\n");
            return EngineExitCode::EncryptionFailed;
        }
        call.protocol.write("\nCiphertext file: %s\n", call.output);
        return EngineExitCode::Success;
    });
}

EngineExitCode Engine::decode(std::string_view input, std::string_view output, std::string_view passPhrase)
{
    return run("DECODE", {paths_, input, output, {passPhrase}}, decodeInput);
}

EngineExitCode Engine::check(std::string_view input, std::string_view output)
{
    // The inner exitCodeOf() catches what decoding throws and clears the signers on failure; only
    // then is the code replaced by Success. A message for others thus ends well, with its
    // recipients listed and no signers.
    return run("CHECK", {paths_, input, output, {.expected = false}}, [](Call& call) {
        const EngineExitCode code = exitCodeOf(decodeInput, call);
        return code == EngineExitCode::SignatureUnreadable ? code : EngineExitCode::Success;
    });
}

EngineExitCode Engine::rsaFunction(Operation operation, std::string_view input, std::string_view output,
                                   std::span<const std::string> list)
{
    // Entries missing from the list count as empty text, so a short list is no error at this
    // level.
    const auto item = [list](std::size_t index) { return index < list.size() ? list[index] : std::string_view(); };
    switch (operation) {
    case Operation::Code:
        return code(input, output, list);
    case Operation::Sign:
        return sign(input, output, item(0), item(1));
    case Operation::Decode:
        return decode(input, output, item(0));
    case Operation::Check:
        return check(input, output);
    case Operation::Init:
        return init();
    case Operation::SetPublic:
        setPublic(input);
        break;
    case Operation::SetSecret:
        setSecret(input);
        break;
    case Operation::SetTemp:
        setTemp(input);
        break;
    case Operation::NoProtocol:
        noProtocol();
        break;
    case Operation::Close:
        close();
        break;
    default:
        return EngineExitCode::UnknownOperation;
    }
    return EngineExitCode::Success;
}

// Works on the rings named in the change, not on those of the engine, and needs no init(). The
// results of the last operation stay as they are.
ChangeResult Engine::changePassPhrase(const PassPhraseChange& change)
{
    Protocol protocol;
    writeHeading(protocol, "CHANGE_PASS", change.publicRing, change.secretRing);
    ChangeResult result = changeSecretKeyPass(change, protocol);
    protocol.write("\n");
    protocol.write(kExitLine, result.code, nowText());
    record(protocol.text());
    return result;
}

EngineExitCode Engine::run(std::string_view name, Call call, const Work& work)
{
    // Reset before the test below, so that the last operation's failure is not taken for this
    // one's.
    passPhraseRefused_ = false;
    failure_.clear();
    if (!initialised_)
        return EngineExitCode::NotInitialised;

    writeHeading(call.protocol, name, paths_.publicRing, paths_.secretRing);
    call.protocol.write("  Input file    : %s\n  Output file   : %s\n\n", call.input, call.output);
    const EngineExitCode code = exitCodeOf(work, call);
    // Must come before the exit line is added: without a bell, failureOf() takes the last line,
    // which would then be the exit line.
    failure_ = code != EngineExitCode::Success ? failureOf(call.protocol.text()) : std::string();
    call.protocol.write(kExitLine, code, nowText());
    record(call.protocol.text());

    signers_ = shortened(std::move(call.signers));
    recipients_ = shortened(std::move(call.recipients));
    // A refused pass phrase does not matter if another key opened the message after all, so the
    // flag counts only together with a failure.
    passPhraseRefused_ = code != EngineExitCode::Success && call.passPhraseRefused;
    return code;
}

void Engine::writeHeading(Protocol& protocol, std::string_view name, std::string_view publicRing,
                          std::string_view secretRing) const
{
    protocol.write("\n------------------ RSA Function : %s, %s\n", name, nowText());
    protocol.write("  Public keys   : %s\n  Secret keys   : %s\n", publicRing, secretRing);
    protocol.write("  Temporary dir : %s\n\n", paths_.temporaryFolder);
}

// A protocol that cannot be written must not stop a payment.
void Engine::record(std::string_view text) const
{
    if (!protocolPath_.empty())
        platform::appendToFile(protocolPath_, text);
}

}  // namespace rsa
