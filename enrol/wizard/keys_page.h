#pragma once

// Step 7, TfrStep7: the signature keys of the organisation, each with its role and certificate request.

#include "enrol/wizard/page.h"
#include "enrol/wizard/signature_keys.h"

#include <memory>

class QButtonGroup;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace enrol {
class RowsModel;
}

namespace enrolwizard {

class TfrStep7 final : public TfrParent {
public:
    explicit TfrStep7(Tdm& module);
    ~TfrStep7() override;

    Outcome onShow() override;
    void onHide() override;
    [[nodiscard]] QString helpPage() const override;
    void focusFirst() override;

    [[nodiscard]] SignatureKeys& keys() { return keys_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void fitRolesToFont();

    SignatureKeys keys_;
    QTreeWidget* lv;
    QButtonGroup* RadioGroup1;
    QPushButton* bCreate;
    QPushButton* addCurrent;
    QPushButton* bDelete;
    QTableView* roles_;
    std::unique_ptr<enrol::RowsModel> rolesModel_;
    bool refreshing_ = false;
};

}  // namespace enrolwizard
