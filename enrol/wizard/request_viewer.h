#pragma once

// TfView: a queued registration request as the bank will read it, the organisation's details and its signatures with
// their roles, and the printing of its registration forms.

#include <QDialog>

#include <memory>

class QSpinBox;

namespace enrol {
class RowsModel;
}

namespace enrolwizard {

class Tdm;
class TfrStep6;

inline constexpr int kFewestCopies = 2;
inline constexpr int kMostCopies = 100;

/// The forms of the data module's requests, each that many times, in a batch of the document lists of their own.
/// Nothing without the lists' batch printing.
void printRequestFormsInBatch(const Tdm& data, int copies);

class TfView final : public QDialog {
public:
    /// Over the data module as a loaded letter left it.
    explicit TfView(Tdm& module, QWidget* parent = nullptr);
    ~TfView() override;

    [[nodiscard]] int copies() const;

private:
    TfrStep6* summary_;
    QSpinBox* copies_;
    std::unique_ptr<enrol::RowsModel> rolesModel_;
};

}  // namespace enrolwizard
