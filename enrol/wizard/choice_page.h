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

class TfrFrame10 final : public KindPage<PageKind::Choice> {
public:
    TfrFrame10();
    ~TfrFrame10() override;

    int forwardStep() override;
    int backStep() override;
    int onShow() override;
    void onHide() override;
    void focusFirst() override;

private:
    QTableView* organisations_;
    QTableView* accounts_;
    std::unique_ptr<enrol::RowsModel> organisationsModel_;
    std::unique_ptr<enrol::RowsModel> accountsModel_;
};

}  // namespace enrolwizard
