/*
 * Runs the shared key form and converts what was typed to the Windows code page, filling the
 * password fields that the mode uses.
 */
#include "crypto/providers/shared/dialogs/key_dialog.h"

#include "crypto/providers/shared/dialogs/key_password_form.h"
#include "platform/ui/text.h"

namespace providers {

std::optional<KeyEntry> askKeyEntry(KeyDialogMode mode, const WinText& name)
{
    // The cast holds only while both enums keep the same numbers.
    const auto typed = runKeyForm(static_cast<KeyFormMode>(mode), ui::toQString(name));
    if (!typed)
        return std::nullopt;
    // Only the name is trimmed; blanks in a password count.
    KeyEntry entry{ui::toWin(typed->name.trimmed()), {}, {}};
    if (mode == KeyDialogMode::NewKey) {
        entry.password = ui::toWin(typed->newPassword);
    } else {
        entry.password = ui::toWin(typed->oldPassword);
        if (mode == KeyDialogMode::Change)
            entry.newPassword = ui::toWin(typed->newPassword);
    }
    return entry;
}

}  // namespace providers
