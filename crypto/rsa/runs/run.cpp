/*
 * Carries out one coding or decoding run, from the keys to the documents. walkWithKeys() prepares
 * the secret keys, settles the signer, starts the engine, prepares the public keys and then hands
 * a DocumentCoder to the walk. A key pass makes the run silent and answers the question for the
 * signer. needsProtocol_ brings the coder's finding back to perform(), which shows the protocol to
 * an interactive user after the engine is closed.
 */
#include "crypto/rsa/runs/run.h"

#include "crypto/rsa/runs/document_coder.h"
#include "kernel/data/taskfile/task_ini.h"
#include "view/messages.h"

namespace sealomega {
namespace {

using contracts::KeyPurpose;
using providers::Attendance;

/// Everything around a walk: the keys, the signer, the engine and its protocol.
class Run {
public:
    Run(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass, KeyPurpose purpose)
        : task_(task), keyPass_(keyPass), purpose_(purpose),
          attendance_(keyPass ? Attendance::Silent : Attendance::Interactive),
          settings_(Settings::from(task.task->record(kSettingsSection)).located())
    {
        engine_.setTemp(settings_.temporaryFolder);
    }

    RunResult perform(const KeyWait& waitForKey)
    {
        const RunResult result = walkWithKeys(waitForKey);
        engine_.close();
        if (needsProtocol_ && attendance_ == Attendance::Interactive)
            wxf::wxfViewFile(engine_.protocolPath());
        return result;
    }

private:
    RunResult walkWithKeys(const KeyWait& waitForKey)
    {
        // Its destructor wipes the rings that came from a device, so it has to live until the walk
        // is over. They are gone before perform() closes the engine.
        KeySource keys(settings_, engine_);
        // Starts with the ident of the task and no password. A name found in a secret ring on the
        // key replaces the ident, which is then preselected in askSigner().
        contracts::KeyAnswer answer{task_.keyIdent};
        const KeySource::Result source = keys.prepareSecretKeys(answer, waitForKey);
        if (source == KeySource::Result::Refused)
            return RunResult::Refused;
        if (source == KeySource::Result::AskSigner)
            answer = askSigner(answer.ident);
        // Applies to every source of the ident, and ends the run before the engine is started.
        if (answer.ident.empty())
            return RunResult::NoSigner;

        if (engine_.init() != rsa::EngineExitCode::Success) {
            providers::report(attendance_, "Ошибка инициализации"_dos);
            return RunResult::Refused;
        }
        const auto signer = providers::findSigner(*task_.task, kKeySection, answer.ident, walkAttendance());
        if (signer && keys.preparePublicKeys())
            walk(*signer, answer);
        // Walked says only that the run got past the engine's start. It is also the result when no
        // signer is found or the public keys are refused.
        return RunResult::Walked;
    }

    [[nodiscard]] contracts::KeyAnswer askSigner(const std::string& preselected) const
    {
        // Only the ident is converted to the DOS code page; the password is passed on as it came.
        if (keyPass_)
            return {WIN2DOS(keyPass_->ident), keyPass_->password};
        return task_.askKey({kKeySection, kSettingsSection, purpose_, preselected});
    }

    // A document that could not be signed is always worth a message.
    [[nodiscard]] Attendance walkAttendance() const
    {
        // A silent signing run therefore still shows messages in the walk, but not the protocol,
        // as perform() goes by attendance_ itself.
        return purpose_ == KeyPurpose::Signing ? Attendance::Interactive : attendance_;
    }

    void walk(const providers::Signer& signer, const contracts::KeyAnswer& answer)
    {
        // The coder keeps references to the answer and the bank key, so both must outlive it.
        DocumentCoder coder(engine_, answer, settings_.bankKey, walkAttendance());
        if (purpose_ == KeyPurpose::Signing) {
            const bool withSendNumber = task_.task->record("Interface").asInt("format4") != 0;
            providers::codeDocuments(task_, coder, {signer, withSendNumber, walkAttendance()});
            needsProtocol_ = coder.needsProtocol();
        } else {
            std::ignore = providers::decodeDocuments(task_, coder, {walkAttendance()});
            needsProtocol_ = coder.needsProtocol();
        }
    }

    contracts::CryptoTask& task_;
    const contracts::CryptoKeyPass* const keyPass_;
    const KeyPurpose purpose_;
    const Attendance attendance_;
    // KeySource and DocumentCoder hold references into these settings, so they must stay in place
    // for the whole run.
    const Settings settings_;
    rsa::Engine engine_;
    bool needsProtocol_ = false;
};

}  // namespace

RunResult runCoding(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass, const KeyWait& waitForKey)
{
    return Run(task, keyPass, KeyPurpose::Signing).perform(waitForKey);
}

RunResult runDecoding(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass, const KeyWait& waitForKey)
{
    return Run(task, keyPass, KeyPurpose::Decoding).perform(waitForKey);
}

}  // namespace sealomega
