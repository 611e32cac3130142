#pragma once

// Step 6, TfrStep6: all details of the organisation and its accounts, for a last look before the keys.

#include "enrol/wizard/help_pages.h"

#include <memory>

class QTableView;

namespace enrol {
class RowsModel;
}

namespace enrolwizard {

class Tdm;

class TfrStep6 final : public KindPage<PageKind::Summary> {
public:
    explicit TfrStep6(Tdm& module);
    ~TfrStep6() override;

    Outcome onShow() override;
    void onHide() override;
    void focusFirst() override;

private:
    Tdm& module_;
    QTableView* details_;
    QTableView* accounts_;
    std::unique_ptr<enrol::RowsModel> detailsModel_;
    std::unique_ptr<enrol::RowsModel> accountsModel_;
};

}  // namespace enrolwizard
