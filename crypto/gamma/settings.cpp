/*
 * Turns stored settings into the values that the token coder and key making use: the signer's key
 * with its folders, the bank's key name, the packing flag and the rules for new keys.
 */
#include "crypto/gamma/settings.h"

#include "account/user.h"
#include "crypto/gamma/token/library.h"
#include "kernel/data/taskfile/simple_task.h"

namespace sealgamma {

std::optional<Signature> findSignature(const core::SimpleTask& settings, const contracts::KeyAnswer& key,
                                       providers::Attendance attendance)
{
    auto found = providers::findSignerRecord(settings, kKeySection, key.ident, attendance);
    if (!found)
        return std::nullopt;
    const core::SimpleRecord& record = found->record;
    return Signature{std::move(found->signer), DOS2WIN(key.ident), DOS2WIN(key.password),
                     keyFolder(record.asString(kPublicFolder)), keyFolder(record.asString(kSecretFolder))};
}

std::optional<WinText> bankKeyName(const core::SimpleTask& settings)
{
    if (settings.section(kBankSection).empty())
        return std::nullopt;
    // Taken byte for byte, without the conversion from the DOS code page that findSignature makes
    // for the signer's name.
    return WinText::fromBytes(settings.record(kBankSection).asString(contracts::kSignatureName));
}

bool packsForBank(const core::SimpleTask& settings)
{
    return settings.record("ModeRSA").asInt("ZIP") != 0;
}

KeyRules readKeyRules()
{
    core::SimpleTask file;
    // Without a readable file the defaults hold: one year and no folder.
    if (!file.readFile(account::remakePath("DATA\\ukt.ini")))
        return {};
    const core::SimpleRecord& rules = file.record("UKT");
    // Zero or a negative number of years counts as one.
    const int years = rules.asInt("YEAR_VALID");
    return {years > 0 ? years : 1, rules.asString("CREATE_KEY_PUB_DIR")};
}

}  // namespace sealgamma
