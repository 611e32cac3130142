#pragma once

// Step 6, TfrStep6: all details of the organisation and its accounts, for a last look before the keys.

#include "enrol/wizard/help_pages.h"

#include <memory>

class QTableView;

namespace enrol {
class RowsModel;
}

namespace enrolwizard {

class TfrStep6 final : public KindPage<PageKind::Summary> {
public:
    TfrStep6();
    ~TfrStep6() override;

    int backStep() override;
    int onShow() override;
    void onHide() override;
    void focusFirst() override;

private:
    QTableView* details_;
    QTableView* accounts_;
    std::unique_ptr<enrol::RowsModel> detailsModel_;
    std::unique_ptr<enrol::RowsModel> accountsModel_;
};

}  // namespace enrolwizard
