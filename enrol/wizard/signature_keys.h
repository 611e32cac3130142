#pragma once

// What the signature keys page does, without its widgets: the organisation's signatures, each a key on a carrier with
// a role and a certificate request. A key is made anew through the certificate module, or chosen among those that the
// user's settings hold; the records of both go into the run's working copy of the module's key section, which the
// sending step writes back.

#include "contracts/certificate_module.h"
#include "crypto/providers/shared/dialogs/key_folders_dialog.h"
#include "enrol/wizard/key_owner_dialog.h"
#include "enrol/wizard/page.h"
#include "platform/os/encoding.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace core {
class SimpleRecord;
class SimpleSection;
}  // namespace core

namespace enrolwizard {

class Tdm;

/// The picture of a key in the list: its role in the settings. A key without one, and a key of this run, has the last.
enum class KeyImage { First = 0, Second = 1, Operator = 2, NoRole = 3 };

[[nodiscard]] KeyImage keyImageOf(int signerRole);

struct KeyListItem {
    WinText name;
    KeyImage image = KeyImage::NoRole;
};

/// The folder name of an owner's keys: the surname, then the first letter of the next word and of the one after it.
[[nodiscard]] WinText shortKeyName(const WinText& ownerName);

/// An installation path the way the settings keep it: relative to the installation folder when it lies inside it.
[[nodiscard]] std::string relativeToInstallation(std::string_view path);

class SignatureKeys {
public:
    /// Role choice, in the order of the page's radio buttons; the role's type is the index + 1.
    static constexpr int kFirstRole = 0;

    explicit SignatureKeys(Tdm& module) : module_(module) {}

    std::function<void(bool)> enableForward = [](bool) {};
    /// The status line's text; empty clears it.
    std::function<void(const WinText&)> setStatus = [](const WinText&) {};
    /// Something the page shows has changed.
    std::function<void()> changed = [] {};

    void show(WizardMode mode);
    void hide();

    /// The item picked in the key list, or -1.
    void select(int item);
    void setRole(int index) { role_ = index; }

    /// "Создать ключ".
    void createKey();
    /// ">> Выбрать ключ", on the item picked.
    void chooseKey();
    /// "Удалить ключ", on the current role row.
    void removeKey();

    [[nodiscard]] const std::vector<KeyListItem>& items() const { return items_; }
    [[nodiscard]] int selected() const { return selected_; }
    [[nodiscard]] int role() const { return role_; }
    [[nodiscard]] bool roleChoiceEnabled() const { return roleChoiceEnabled_; }
    [[nodiscard]] bool mayChoose() const { return mayChoose_; }

private:
    /// A key of the settings that the password opened, with the subject of its certificate and, for a scheduled
    /// change, the new key made beside it.
    struct OpenedKey {
        contracts::NameFields subject;
        std::string newKey;
    };

    void addNewKey(const WinText& name, const KeyOwner& owner, const providers::KeyFolders& folders,
                   std::string_view keyName);
    [[nodiscard]] std::optional<OpenedKey> openChosenKey(const core::SimpleRecord& record,
                                                         const WinText& password) const;
    void addChosenKey(const WinText& name, const KeyOwner& owner, const core::SimpleRecord& record, OpenedKey opened);
    void updateForward();
    void updateChoice();
    [[nodiscard]] bool listed(const WinText& name) const;
    void removeItem(const WinText& name);
    [[nodiscard]] core::SimpleSection* keys();
    [[nodiscard]] core::SimpleRecord* keyRecord(const WinText& name);
    void removeKeyRecord(const WinText& name);
    void missingLibrary();

    Tdm& module_;
    WizardMode mode_ = WizardMode::NewKeys;
    std::string section_;
    std::vector<KeyListItem> items_;
    int selected_ = -1;
    int role_ = kFirstRole;
    bool roleChoiceEnabled_ = true;
    bool mayChoose_ = false;
};

}  // namespace enrolwizard
