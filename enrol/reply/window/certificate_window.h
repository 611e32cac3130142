#pragma once

// TfCert: one answer of the bank, its certificates with the fields of the selected one, and the buttons that install
// them and finish the registration step.

#include "enrol/reply/certificate_answer.h"
#include "enrol/shared/rows_model.h"

#include <QDialog>

#include <memory>

class QListWidget;
class QToolButton;

namespace enrolreply {

class HelpView;

/// How the window differs for each kind of answer.
struct WindowSetup {
    QString caption;
    QString finishCaption;  ///< empty: no such button
};

class TfCert : public QDialog {
public:
    TfCert(CertificateAnswer& answer, const WindowSetup& setup, QWidget* parent = nullptr);
    ~TfCert() override;

    [[nodiscard]] QToolButton* viewButton() const { return viewButton_; }

private:
    QWidget* makeOrganisation();
    QWidget* makeCertificates();
    QWidget* makeFields();
    QLayout* makeButtons(const WindowSetup& setup);

    void selectionChanged();
    void viewAuthorities();
    void install();
    void finish();

    CertificateAnswer& answer_;
    std::unique_ptr<enrol::RowsModel> certificatesModel_;
    std::unique_ptr<enrol::RowsModel> fieldsModel_;
    HelpView* help_ = nullptr;
    QToolButton* viewButton_ = nullptr;
    int subscription_ = 0;
    int describedId_ = -1;
};

/// TfCaView: the authorities' certificates of the answer, to be viewed one by one.
class TfCaView : public QDialog {
public:
    TfCaView(const std::vector<ExtractedAuthority>& authorities, QWidget* parent = nullptr);

private:
    void viewSelected();

    std::vector<ExtractedAuthority> authorities_;
    QListWidget* list_;
};

}  // namespace enrolreply
