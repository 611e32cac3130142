#pragma once

#include "kernel/report/form_object.h"
#include "kernel/report/report_text.h"

namespace core {

class ReportForm;

/// One section of a report form. Only the form makes them.
class ReportObject final : public FormObject {
public:
    ReportObject(ReportForm& form, const sds::CompiledReportForm& file, const sds::Section& section);

    [[nodiscard]] int identifier() const { return section_.number; }

    /// Gives the section's parameters their values; those that are missing are empty.
    void bind(std::span<const std::string> values);

    void endObject(FormMaker& writer, const FormObject* next) override;
    void startObject(FormMaker& writer, const FormObject* previous) override;
    void restoreObject() override;
    bool reportHead(FormMaker& writer) override { return formText(writer, sds::kHead); }
    bool reportLine(FormMaker& writer) override { return formText(writer, sds::kLine); }
    bool reportObject(FormMaker& writer, std::span<const std::string> values) override;
    bool reportTail(FormMaker& writer) override { return formText(writer, sds::kTail); }
    [[nodiscard]] std::string reportPage(FormMaker& writer) override;

private:
    [[nodiscard]] static bool goesOn(const FormObject* earlier, const FormObject* later);
    void switchFlag(Flag flag, bool on);

    bool formText(FormMaker& writer, sds::PartKind kind);
    bool PutVar(FormMaker& writer, const FieldReference& field);
    [[nodiscard]] std::vector<std::string> linesOf(const FormMaker& writer, const FieldReference& field, int column);
    [[nodiscard]] std::vector<FieldText> compose(const FieldReference& field, int restOfLine);
    [[nodiscard]] FieldRoom room(int restOfLine) const;

    ReportForm& form_;
    sds::Section section_;
    std::array<ReportText, sds::kPartKinds> parts_;
    int entry_ = 1;
    std::optional<int> savedFlags_;
};

}  // namespace core
