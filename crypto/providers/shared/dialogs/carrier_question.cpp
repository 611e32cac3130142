/*
 * Gathers the names of whoever the keys at a carrier path belong to, and puts them in a yes/no
 * question about deleting those keys. The owner lines come out of carrierOwners() in cp866, and
 * replaceCarrierConfirmed() joins them to its question and converts the whole text for Qt once.
 * Nothing is deleted here; the caller acts on the answer.
 */
#include "crypto/providers/shared/dialogs/carrier_question.h"

#include "account/user.h"
#include "contracts/certificate_module.h"
#include "contracts/crypto_module.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/carrier.h"
#include "platform/certs/keys.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/text.h"

#include <QMessageBox>
#include <QPushButton>

namespace providers {

bool replaceCarrierConfirmed(std::string_view shownPath, const std::vector<std::string>& owners)
{
    std::string text =
        formatText("По указанному пути '%s' уже имееются файлы ключевого носителя, удалить их ?"_dos, shownPath);
    // With owners, this newline and the one before each name leave an empty line between the
    // question and the list.
    if (!owners.empty())
        text.append("\n");
    for (const std::string& owner : owners)
        text.append("\n").append(owner);
    QMessageBox box(QMessageBox::Question, "Подтверждение", {}, QMessageBox::Yes | QMessageBox::No, ui::dialogParent());
    box.setObjectName("ReplaceCarrier");
    // The path and the owners' names are data. Left to detect the format itself, Qt could take a
    // name with tags in it for rich text and not show it as written.
    box.setTextFormat(Qt::PlainText);
    // The question puts a blank before its "?", which must stay on the line of the word before.
    box.setText(ui::toQString(text).replace(" ?", QString(QChar::Nbsp) + "?"));
    box.button(QMessageBox::Yes)->setText("Да");
    box.button(QMessageBox::No)->setText("Нет");
    box.setDefaultButton(QMessageBox::No);
    // Escape, and closing the box by its frame, also count as "Нет", so only an explicit "Да"
    // gives true.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::vector<std::string> carrierOwners(std::string_view carrierPath, std::string_view keySection)
{
    std::vector<std::string> owners;
    // A path that leads to no folder has no owners, and the question is then put without names.
    const auto folder = platform::certs::carrierFolder(carrierPath);
    if (!folder)
        return owners;
    core::SimpleSection* signatures = account::getZBR_INIT() ? account::getZBR_INIT()->get(keySection) : nullptr;
    // Either the settings or the section may be absent; the null pointer then skips the loop, and
    // the certificates are still looked up.
    for (int i = 0; signatures && i < signatures->getCount(); ++i) {
        const core::SimpleRecord& signature = *signatures->get(i);
        const std::string keyPath = signature.asString(contracts::kKeyPath);
        if (keyPath.empty())
            continue;
        const auto theirs = platform::certs::carrierFolder(account::remakePath(keyPath));
        // Folders are compared, not path strings, so a KeyPath that is spelled differently but
        // leads to the same folder still counts.
        if (theirs && platform::isSameFile(*theirs, *folder))
            owners.push_back("Ключ подписи "_dos + signature.asString(contracts::kSignatureName));
    }
    for (const std::string& name : platform::certs::keyOwners(carrierPath))
        owners.push_back("Ключ сертификата "_dos + name);
    // The keys' own names are the last resort: one signature or certificate found above is enough
    // to leave them out.
    if (owners.empty()) {
        if (const auto keys = platform::certs::listKeys(carrierPath))
            for (const platform::certs::KeyInfo& key : *keys)
                owners.push_back("Ключ "_dos + key.name);
    }
    return owners;
}

}  // namespace providers
