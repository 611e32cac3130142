/*
 * Lays selected sections of the user's settings over those the bank sent and makes the result the
 * current settings. mergedSettings works on values in memory alone; applyNewOrganisation reads the
 * files, calls it, saves, and puts the former settings back when the save fails. The rules are
 * applied in their order and the signature is dropped last, so it goes even from a key section
 * carried over from the user.
 */
#include "enrol/reply/new_organisation.h"

#include "account/user.h"
#include "contracts/certificate_module.h"
#include "contracts/crypto_module.h"
#include "kernel/data/taskfile/task_ini.h"
#include "view/messages.h"

namespace enrolreply {
namespace {

constexpr std::string_view kRulesFile = "DATA\\enrolreply.ini";

void carryOver(core::SimpleSection& target, const core::SimpleSection* own, std::string_view how)
{
    // Of three records of the user's, ALL keeps three and SINGLE the first. With any other word,
    // or when the user lacks the section, the bank's records stay.
    if (how == "ALL") {
        if (!own)
            return;
        target = *own;
        // A section carried over by ALL ends up with at least one record, even when the user's had
        // none.
        if (target.empty())
            target.add();
    } else if (how == "SINGLE") {
        const core::SimpleRecord* first = own && !own->empty() ? own->at(0) : nullptr;
        if (!first)
            return;
        core::SimpleRecord kept = *first;
        target.clear();
        target.add(std::move(kept));
    }
}

void dropStandardSignature(core::SimpleTask& settings, const core::SimpleTask& rules)
{
    const core::SimpleSection& standard = rules.section("StandardSign");
    if (standard.empty())
        return;
    const core::SimpleRecord& rule = *standard.at(0);
    // Signature names are compared in the DOS encoding; a non-zero WIN marks a rule whose name is
    // in the Windows one.
    const std::string name =
        rule.asInt("WIN") != 0 ? WIN2DOS(WinText::fromBytes(rule.asString("SIGN"))) : rule.asString("SIGN");
    core::SimpleSection* keys = settings.get(contracts::kCertificateKeySection);
    if (!keys)
        return;
    for (bool more = keys->getFirst(); more; more = keys->getNext())
        if (keys->get()->asString(contracts::kSignatureName) == name) {
            // Only the first match goes, and the loop ends with it, so the cursor is not moved
            // after the deletion.
            keys->del();
            return;
        }
}

}  // namespace

core::SimpleTask mergedSettings(core::SimpleTask bankSettings, const core::SimpleTask& userSettings,
                                const core::SimpleTask& rules)
{
    for (const core::SimpleRecord& rule : rules.section("Section")) {
        const std::string name = rule.asString("NAME");
        core::SimpleSection& target = bankSettings.add(name);
        const int own = userSettings.find(name);
        carryOver(target, own < 0 ? nullptr : userSettings.at(own), rule.asString("TYPE"));
    }
    dropStandardSignature(bankSettings, rules);
    return bankSettings;
}

bool applyNewOrganisation(std::string_view bankSettingsFile)
{
    core::TaskINI rules(account::remakePath(kRulesFile));
    if (!rules.open()) {
        // "отрытия" is the system's spelling, here and below.
        wxf::wxfWinErrorMessage("Ошибка отрытия файла настроек установки enrolreply.ini"_win);
        return false;
    }
    core::TaskINI* settings = account::getZBR_INIT();
    if (!settings)
        return false;
    core::SimpleTask bank;
    if (bankSettingsFile.empty() || !bank.readFile(bankSettingsFile)) {
        wxf::wxfWinErrorMessage("Ошибка отрытия файла параметров новой организации"_win);
        return false;
    }

    // The settings in memory change with the file: the next save must not bring back the old ones.
    core::SimpleTask& open = *settings;
    // A copy, not a reference: the merge reads it to build what replaces open, and a failed save
    // restores it.
    const core::SimpleTask former = open;
    open = mergedSettings(std::move(bank), former, rules);
    settings->setModified();
    if (!settings->save()) {
        open = former;
        wxf::wxfWinErrorMessage("Ошибка копирования файла настроек"_win);
        return false;
    }
    wxf::wxfWinShowMessage(
        "Установка параметров произведена успешно.\nДля корретной работы необходимо перезапустить программу."_win);
    return true;
}

}  // namespace enrolreply
