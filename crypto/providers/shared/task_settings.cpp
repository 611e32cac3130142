/*
 * Reaches the current user's settings, guards their editing with a lock and saves them, and puts a
 * send number in front of documents. The settings are one shared object in memory, so a failed
 * save has to undo the change there too.
 */
#include "crypto/providers/shared/task_settings.h"

#include "account/user.h"
#include "account/user_lock.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "view/messages.h"
#include "view/rights_check.h"

namespace providers {

TaskRecord getTaskRec(std::string_view sectionName)
{
    core::TaskINI* const settings = account::getZBR_INIT();
    if (!settings) {
        wxf::wxfErrorMessage("Ошибка чтения настроек"_dos);
        return {};
    }
    // Asked before setRec(), which returns a record for the section even if there was none.
    const bool existed = !settings->section(sectionName).empty();
    return {&settings->setRec(sectionName), existed};
}

core::SimpleSection* getSection(std::string_view name)
{
    core::TaskINI* const settings = account::getZBR_INIT();
    // Null means that there are no settings; unlike getTaskRec(), this shows no message.
    return settings ? &settings->add(name) : nullptr;
}

void clearSection(core::SimpleSection& section)
{
    section.clear();
}

bool saveTask()
{
    return account::saveSettings();
}

void unlockTaskMode()
{
    account::unlockUserMode(account::LockSlot::CryptoSettings);
}

bool maySaveSettings()
{
    // The lock outlives this call, even when the rights are then refused; unlockTaskMode() gives
    // it up.
    if (account::lockUserMode(account::LockSlot::CryptoSettings))
        return wxf::checkRights(wxf::Right::Settings, wxf::Refusal::Silent);
    wxf::wxfErrorMessage("Установки редактирует другой пользователь. Вы не сможете сохранить изменения"_dos);
    return false;
}

bool storeSection(std::string_view name, const core::SimpleSection& copy, CopyOptions options)
{
    core::SimpleSection* stored = getSection(name);
    if (!stored)
        return false;
    // A full copy, put back if the save fails, so that memory does not keep changes the user was
    // told were not written.
    const core::SimpleSection former = *stored;
    copySection(&copy, stored, options);
    if (saveTask())
        return true;
    *stored = former;
    wxf::errMsg(wxf::ErrorText::WriteDisk);
    return false;
}

std::string withSendNumber(std::string_view document)
{
    return "SendNumber=1\r\n" + std::string(document);
}

bool addSendNumber(std::string_view source, std::string_view target)
{
    const auto document = platform::readFile(source);
    // An unreadable source ends it before the target is touched.
    return document && platform::writeFile(target, withSendNumber(*document), platform::Durability::Scratch);
}

}  // namespace providers
