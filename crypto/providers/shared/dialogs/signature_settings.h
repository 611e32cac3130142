#pragma once

// What the settings dialogs of the certificate modules have in common: a working copy of the key section, listed
// with each signature's role picture; the role choice "Тип"; and "Запомнить", which writes the copy back and saves
// the settings at once, beside "Отменить", which drops it. A module's dialog lays these out among its own controls
// and shows what it keeps of the focused signature.

#include "contracts/crypto_module.h"
#include "kernel/data/taskfile/simple_section.h"
#include "platform/os/encoding.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QTreeWidget>

#include <initializer_list>

class QPushButton;
class QVBoxLayout;

namespace providers {

/// Where the modules' dialogs differ in these controls.
struct SignatureSettingsForm {
    const char* objectName;  ///< the form's class name
    std::string_view section;
    QString listTitle;
    Qt::Orientation roleDirection = Qt::Vertical;
    bool focusesFirst = false;      ///< opens with the first signature shown; else with none
    bool savesOnlyChanges = false;  ///< "Запомнить" waits for a change; else it is there from the start
    bool keepsOneRecord = false;    ///< an emptied section is written with one empty record
    bool choosesRole = true;        ///< offers "Тип"; else the module shows the role its own way
    const char* saveCaption = "Запомнить";
};

class SignatureSettings : public QDialog {
protected:
    /// Without canSave "Запомнить" never works: the user lacks the right, or another edits the settings.
    SignatureSettings(QWidget* parent, const WinText& caption, bool canSave, const SignatureSettingsForm& form);

    /// To be called once the module's controls exist, which showSignature() fills.
    void start();

    /// Below the module's controls: its signature buttons in a row, none of them taking Enter from "Запомнить", and
    /// the confirmation; then starts.
    void start(QVBoxLayout& layout, std::initializer_list<QPushButton*> signatureButtons);

    /// The focused signature, or none: the module shows what it keeps of it. Its role is shown already.
    virtual void showSignature(core::SimpleRecord* /*record*/) {}

    /// The signature's entry in the list: its role's picture.
    [[nodiscard]] virtual QIcon pictureOf(const core::SimpleRecord& record) const;

    /// Whether anything may be saved: also the controls that save at once ask this.
    [[nodiscard]] bool canSave() const { return canSave_; }

    [[nodiscard]] QTreeWidget* signatureList() const { return lv_; }
    /// Null when the form chooses no role.
    [[nodiscard]] QGroupBox* roleChoice() const { return roles_; }
    [[nodiscard]] QDialogButtonBox* confirmation() const { return confirmation_; }

    [[nodiscard]] core::SimpleRecord* focused();
    [[nodiscard]] contracts::SignerRole chosenRole() const;
    [[nodiscard]] int chosenNumber() const { return rgType_.checkedId() + 1; }
    [[nodiscard]] const core::SimpleSection& signatures() const { return signatures_; }

    /// Whether a signature has this name, or the name is empty: only the first signature of a name is ever used.
    [[nodiscard]] bool refusesName(const WinText& name) const;

    /// Adds the signature and focuses it.
    void append(core::SimpleRecord record);

    /// Drops the focused signature; none is focused afterwards.
    void removeFocused();

    /// Shows the focused signature's role picture anew, after the module gave it another.
    void refreshFocused();

    /// Something was changed in the working copy.
    void changed();

private:
    void makeRoleChoice();
    void addEntry(const core::SimpleRecord& record);
    [[nodiscard]] int focusedIndex() const;
    void focus();
    void chooseRole(int choice);
    void remember();

    const SignatureSettingsForm form_;
    const bool canSave_;
    core::SimpleSection signatures_;
    QTreeWidget* lv_;
    QGroupBox* roles_ = nullptr;
    QButtonGroup rgType_;
    QDialogButtonBox* confirmation_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace providers
