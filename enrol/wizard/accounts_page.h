#pragma once

// Step 3, TfrStep3: the accounts of the organisation, twenty digits each.

#include "enrol/wizard/help_pages.h"

#include <QString>

#include <memory>
#include <optional>

class QLineEdit;
class QTableView;

namespace enrol {
class RowsModel;
}

namespace enrolwizard {

class Tdm;

/// Adds the typed account to the organisation's, blanks aside; the refusal when it is not twenty characters or is
/// listed already.
[[nodiscard]] std::optional<QString> addAccount(Tdm& module, const QString& typed);

class TfrStep3 final : public KindPage<PageKind::Accounts> {
public:
    explicit TfrStep3(Tdm& module);
    ~TfrStep3() override;

    Outcome forwardStep() override;
    Outcome backStep() override;
    Outcome onShow() override;
    void onHide() override;
    void focusFirst() override;

private:
    void add();
    void remove();

    Tdm& module_;
    QLineEdit* meAcc_;
    QTableView* grid_;
    std::unique_ptr<enrol::RowsModel> model_;
};

}  // namespace enrolwizard
