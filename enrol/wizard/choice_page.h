#pragma once

// Step 10, TfrFrame10: the choice among the organisations configured in the user's settings, with the accounts of
// the one that the cursor stands on.

#include "enrol/wizard/help_pages.h"

#include <memory>

class QTableView;

namespace enrol {
class RowsModel;
}

namespace enrolwizard {

class Tdm;

class TfrFrame10 final : public KindPage<PageKind::Choice> {
public:
    explicit TfrFrame10(Tdm& module);
    ~TfrFrame10() override;

    Outcome forwardStep() override;
    Outcome onShow() override;
    void onHide() override;
    void focusFirst() override;

private:
    Tdm& module_;
    QTableView* organisations_;
    QTableView* accounts_;
    std::unique_ptr<enrol::RowsModel> organisationsModel_;
    std::unique_ptr<enrol::RowsModel> accountsModel_;
};

}  // namespace enrolwizard
