#pragma once

// The request maker's dialogs on the screen: each created for one use, modal over the current window, then freed.

#include "enrol/classic/data_module.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <functional>

namespace enrolclassic {

/// What a dialog finds wrong with its values when the user goes on: the text to show, or nothing.
using DialogCheck = std::function<std::optional<WinText>()>;

/// The last row: "Продолжить >>" (which confirms unless the check shows a problem), "Отменить" and, when asked,
/// "Выход", which ends with Exit; in this order, as users know them.
QWidget* goOnButtons(QDialog& dialog, DialogCheck check, bool withExit,
                     const QString& confirmCaption = "Продолжить >>");

/// Radio buttons in a group box, each with its id.
QButtonGroup* radioGroup(QGroupBox& box, std::initializer_list<std::pair<const char*, int>> choices);

/// Lays the parts out one below the other in a dialog of their size.
void stack(QDialog& dialog, std::initializer_list<QWidget*> parts);

/// What a dialog's exec() gave, as the request maker goes on by.
[[nodiscard]] DialogResult dialogResult(int execResult);

class ScreenDialogs final : public ClassicDialogs {
public:
    bool editOrganisation(OrgRow& row) override;
    DialogResult selectKeys(KeySource& source) override;
    std::optional<NewKey> makeKey() override;
    std::optional<int> chooseRole(const WinText& keyName, int lastRole) override;
    std::optional<AddChoice> addSignature(const std::vector<OfferedSignature>& offered) override;
    DialogResult requestCertificate(contracts::NameFields& fields) override;
    bool ask(const WinText& title, const WinText& question) override;
};

}  // namespace enrolclassic
