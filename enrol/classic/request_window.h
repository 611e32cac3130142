#pragma once

// TfMakeReq: the organisations to connect, the signatures of the current one, and "Создать запрос".

#include "enrol/classic/request_maker.h"
#include "enrol/shared/rows_model.h"

#include <QDialog>
#include <memory>

class QTableView;

namespace enrolclassic {

class TfMakeReq final : public QDialog {
public:
    explicit TfMakeReq(Tdm& dm, QWidget* parent = nullptr);
    ~TfMakeReq() override;

private:
    void done(int result) override;

    RequestMaker maker_;
    std::unique_ptr<enrol::RowsModel> organisations_;
    std::unique_ptr<enrol::RowsModel> signatures_;
    QTableView* organisationGrid_;
    QTableView* signatureGrid_;
};

}  // namespace enrolclassic
