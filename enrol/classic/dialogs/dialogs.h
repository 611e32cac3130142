#pragma once

// The request maker's dialogs on the screen: each created for one use, modal over the current window, then freed.

#include "enrol/classic/data_module.h"

#include <QDialog>
#include <functional>

namespace enrolclassic {

/// The last row: "Продолжить >>" (which checks and confirms), "Отменить" and, when asked, "Выход", which ends with
/// Exit; in this order, as users know them.
QWidget* goOnButtons(QDialog& dialog, std::function<bool()> check, bool withExit,
                     const QString& confirmCaption = "Продолжить >>");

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
};

}  // namespace enrolclassic
