/*
 * Decides what the key prompt proposes and what its answer means. The constructor combines the
 * request, the settings and the `KeyMemory` left by earlier prompts into a proposal. `confirm`
 * turns the filled form into the key and updates that memory, which is held by reference and so
 * outlives the choice.
 */
#include "modules/queuedesk/coding/key_choice.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"

#include <algorithm>

namespace queuedesk {
namespace {

using contracts::KeyPurpose;

/// Stands in the password field for the remembered password, whose length it hides too.
constexpr std::string_view kPlaceholder = "~^~^~^~^~^";

/// PSW_SAVE. With any other number the remembered name is shown, but the user has no say.
enum class RememberMode { Never = 0, OnRequest = 1 };

RememberMode rememberMode(KeyPurpose purpose)
{
    const bool decoding = purpose == KeyPurpose::Decoding || purpose == KeyPurpose::DecodingWithBank;
    if (decoding && account::settingNumber("AUTO_CODE", "PSW_DECODE") == 0)
        return RememberMode::OnRequest;
    // A number without an enumerator, such as 2, stays a valid value of the enum and equals
    // neither name.
    return RememberMode{account::settingNumber("AUTO_CODE", "PSW_SAVE")};
}

std::vector<std::string> signersOf(std::string_view keySection)
{
    std::vector<std::string> names;
    if (const core::TaskINI* settings = account::getZBR_INIT()) {
        for (const core::SimpleRecord& signature : settings->section(keySection)) {
            if (contracts::SignerRole{signature.asInt(contracts::kSignatureRole)} != contracts::SignerRole::None)
                names.push_back(signature.asString(contracts::kSignatureName));
        }
    }
    return names;
}

}  // namespace

KeyMemory& keyMemory()
{
    static KeyMemory memory;
    return memory;
}

KeyChoice::KeyChoice(const contracts::KeyRequest& request, KeyMemory& memory)
    : memory_(memory), withPassword_(request.withPassword)
{
    const RememberMode mode = rememberMode(request.purpose);
    mayRemember_ = mode == RememberMode::OnRequest;

    const bool ownKey = request.purpose == KeyPurpose::Signing || request.purpose == KeyPurpose::Decoding;
    if (ownKey)
        signers_ = signersOf(request.keySection);
    proposal_.ident = ownKey ? request.ident : account::settingText(request.setSection, "KeyBank");
    // A bank key counts as given even if its setting is empty, so the placeholder is not proposed
    // for it.
    const bool identGiven = !ownKey || !request.ident.empty();

    if (mode != RememberMode::Never && memory.remembered) {
        proposal_.ident = memory.remembered->ident;
        proposal_.remember = true;
    }
    if (!identGiven && mayRemember_ && memory.remembered)
        proposal_.password = kPlaceholder;
    else if (!identGiven || mode == RememberMode::Never)
        proposeNextSigner();
}

contracts::KeyAnswer KeyChoice::confirm(const KeyForm& form)
{
    noteSigner(form.ident);
    contracts::KeyAnswer answer{form.ident, form.password};
    if (mayRemember_) {
        // An untouched placeholder stands for the remembered password, which is put back before
        // the answer is stored; otherwise the placeholder itself would be remembered.
        if (memory_.remembered && answer.password == kPlaceholder)
            answer.password = memory_.remembered->password;
        memory_.remembered = form.remember ? std::optional(answer) : std::nullopt;
    }
    // Must follow the update of the memory, so that a prompt without a password does not wipe the
    // remembered one.
    if (!withPassword_)
        answer.password.clear();
    return answer;
}

void KeyChoice::proposeNextSigner()
{
    // Starts at -1, so the first proposal is signer 0. With three signers and 2 as the last, next
    // is 3, which is past the end and wraps to 0.
    const int next = memory_.lastSigner + 1;
    if (!signers_.empty())
        proposal_.ident = signers_[next < std::ssize(signers_) ? next : 0];
}

void KeyChoice::noteSigner(const std::string& ident)
{
    // A name that is not on the list leaves the turn where it was.
    if (const auto found = std::ranges::find(signers_, ident); found != signers_.end())
        memory_.lastSigner = static_cast<int>(found - signers_.begin());
}

}  // namespace queuedesk
