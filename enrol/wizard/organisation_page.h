#pragma once

// Step 2, TfrStep2: the details of the organisation, of which the bank needs the first five.

#include "enrol/wizard/data_module.h"
#include "enrol/wizard/page.h"

#include <QString>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace enrolwizard {

/// Which detail is missing: 1 name, 2 address, 3 location, 4 registration document, 5 telephone.
struct MissingDetail {
    int input = 0;
    QString text;
};

/// The first required detail that is empty.
[[nodiscard]] std::optional<MissingDetail> missingDetail(const Organisation& organisation);

class TfrStep2 final : public TfrParent {
public:
    explicit TfrStep2(Tdm& module);

    Outcome forwardStep() override;
    Outcome backStep() override;
    Outcome onShow() override;
    [[nodiscard]] QString helpPage() const override;
    void focusFirst() override;

private:
    void store(Organisation& organisation) const;

    Tdm& module_;
    QLineEdit* name_;
    QPlainTextEdit* address_;
    QLineEdit* dest_;
    QPlainTextEdit* orgReg_;
    QLineEdit* telef_;
    QLineEdit* fakc_;
    QLineEdit* email_;
    QLineEdit* comment_;
};

}  // namespace enrolwizard
