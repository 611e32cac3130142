#pragma once

#include "crypto/rsa/engine/call.h"
#include "crypto/rsa/engine/exit_code.h"
#include "crypto/rsa/engine/pass_phrase_change.h"

#include <span>

namespace rsa {

enum class Operation : unsigned {
    Init,
    Code,
    Sign,
    Decode,
    Check,
    SetPublic,
    SetSecret,
    SetRandom,
    SetTemp,
    NoProtocol,
    Close,
};

/// Signs, encrypts and takes apart files in the version-2 packet formats (docs/formats/rsa-messages.md).
///
///     Engine engine;
///     engine.setPublic(publicRing);
///     engine.setSecret(secretRing);
///     engine.init();
///     engine.sign(order, message, signer, passPhrase);
///     engine.code(message, message, {{bank}});
///
/// It asks nobody anything: what it has to say goes into protocol.txt. An output appears whole or not at all, and may
/// be the input; it is not synced, as most are only a step on the way. Paths are stored paths; texts are cp866.
/// One thread at a time may use an engine.
class Engine {
public:
    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine() { close(); }

    void setPublic(std::string_view ring) { paths_.publicRing = ring; }
    void setSecret(std::string_view ring) { paths_.secretRing = ring; }

    /// Also starts to keep the protocol, in that folder.
    void setTemp(std::string_view folder);
    void noProtocol() { protocolPath_.clear(); }

    /// Empty when no protocol is kept.
    [[nodiscard]] const std::string& protocolPath() const { return protocolPath_; }

    /// Starts the protocol anew, unless the engine is initialised already. Fails when the system forbids its
    /// algorithms.
    EngineExitCode init();
    void close();

    /// An input that is a message already is signed as it stands, so that signatures nest.
    [[nodiscard]] EngineExitCode sign(std::string_view input, std::string_view output, std::string_view userId,
                                      std::string_view passPhrase);

    [[nodiscard]] EngineExitCode code(std::string_view input, std::string_view output,
                                      std::span<const std::string> recipients);

    /// Success says nothing about signatures: judge them by signerList(). A keyring gives success and no output.
    [[nodiscard]] EngineExitCode decode(std::string_view input, std::string_view output, std::string_view passPhrase);

    /// Decodes without a pass phrase. Of all failures it reports only SignatureUnreadable.
    [[nodiscard]] EngineExitCode check(std::string_view input, std::string_view output);

    /// The same operations by number. The list holds the recipients of Code, the user ID and pass phrase of Sign, or
    /// the pass phrase of Decode; the setters take their path as the input.
    EngineExitCode rsaFunction(Operation operation, std::string_view input = {}, std::string_view output = {},
                               std::span<const std::string> list = {});

    [[nodiscard]] ChangeResult changePassPhrase(const PassPhraseChange& change);

    /// After sign(), the key ID text of the key. After decode() and check(), the first user ID of each key whose
    /// signature is good, outermost first. Empty after a failure.
    [[nodiscard]] const std::vector<std::string>& signerList() const { return signers_; }

    /// Whom the last message was for, when none of the secret keys could read it.
    [[nodiscard]] const std::vector<std::string>& recipientList() const { return recipients_; }

    /// Whether the last operation failed because the pass phrase did not open a secret key that it needed.
    [[nodiscard]] bool passPhraseRefused() const { return passPhraseRefused_; }

    /// Why the last operation failed, in the words of its protocol. Empty after a success.
    [[nodiscard]] const std::string& failure() const { return failure_; }

private:
    EngineExitCode run(std::string_view name, Call call, const std::function<EngineExitCode(Call&)>& work);
    void writeHeading(Protocol& protocol, std::string_view name, std::string_view publicRing,
                      std::string_view secretRing) const;
    void record(std::string_view text) const;

    EnginePaths paths_;
    std::string protocolPath_;
    bool initialised_ = false;
    std::vector<std::string> signers_;
    std::vector<std::string> recipients_;
    bool passPhraseRefused_ = false;
    std::string failure_;
};

}  // namespace rsa
