#pragma once

// The last two steps: TfrStep8 queues the registration request, TfrStep9 prints the forms that the organisation signs
// on paper. Neither lets the wizard move on before its action has succeeded. Before the request goes, TfrStep8 says
// which signature of the organisation's documents its roles leave without a key.

#include "enrol/wizard/page.h"

#include <functional>

class QLabel;
class QSpinBox;

namespace enrolwizard {

class Tdm;

class TfrStep8 final : public TfrParent {
public:
    explicit TfrStep8(Tdm& module);

    Outcome onShow() override;
    [[nodiscard]] QString helpPage() const override;
    void focusFirst() override;

private:
    void send();

    Tdm& module_;
    QWidget* button_;
    QWidget* withoutKey_;
    QLabel* withoutKeyText_;
};

/// Prints the forms of every certificate request, each that many times, into the document lists' open batch.
using FormPrinter = std::function<void(int copies)>;

class TfrStep9 final : public TfrParent {
public:
    explicit TfrStep9(FormPrinter printForms);

    Outcome onShow() override;
    [[nodiscard]] QString helpPage() const override;
    void focusFirst() override;

private:
    void print();

    FormPrinter printForms_;
    QWidget* button_;
    QSpinBox* copies_;
};

}  // namespace enrolwizard
