/*
 * Renders a parsed import log through a report form into a file. The form and the output are
 * opened first, then the printer walks the log in a fixed order: checked totals, corrections,
 * rejections and, when both of those groups are empty, a closing section. Records reach the form
 * by section number, with their values given by position.
 */
#include "tools/tracepeek/log_report.h"

#include "kernel/report/report_form.h"
#include "platform/os/file_system.h"

namespace tracepeek {
namespace {

// These values are the table numbers in the form, so the two must change together.
enum Section {
    kChecked = 1,
    kRejected = 2,
    kError = 3,
    kGroupTotal = 4,
    kAllWell = 5,
    kCorrected = 6,
    kReplacement = 7,
};

class Printer {
public:
    Printer(core::FormMaker& writer, const core::ReportForm& form) : writer_(writer), form_(form) {}

    void print(const ImportLog& log)
    {
        printTotal(kChecked, log.checked);
        printGroup(kCorrected, log.corrected, kReplacement, log.replacements);
        printGroup(kRejected, log.rejected, kError, log.errors);
        if (log.corrected.count == 0 && log.rejected.count == 0)
            printRecord(kAllWell);
    }

private:
    void printGroup(Section heading, const Total& total, Section rows, const std::vector<Detail>& details)
    {
        // The count alone decides: at zero the heading, the rows and the closing total are all
        // left out.
        if (total.count == 0)
            return;
        printTotal(heading, total);
        for (const auto& [runningNumber, document, amount, text] : details)
            printRecord(rows, runningNumber, document, amount, text);
        printTotal(kGroupTotal, total);
    }

    void printTotal(Section section, const Total& total) { printRecord(section, total.countText(), total.sumText()); }

    /// A bank's form may do without some of the sections.
    void printRecord(Section section, const auto&... values)
    {
        // The values must stand in the order in which the form declares the section's parameters.
        if (core::ReportObject* object = form_.getObject(section); object && writer_.useObject(object))
            writer_.report(values...);
    }

    core::FormMaker& writer_;
    const core::ReportForm& form_;
};

}  // namespace

ReportResult writeReport(const ImportLog& log, std::string_view formPath, std::string_view reportPath)
{
    core::ReportForm form;
    if (!form.open(formPath))
        return ReportResult::NoForm;
    core::FormMaker writer;
    if (!writer.open(reportPath))
        return ReportResult::NotWritten;

    Printer(writer, form).print(log);
    if (writer.close())
        return ReportResult::Written;
    // A file whose closing failed may be incomplete, so it goes before the failure is returned.
    platform::removeFile(reportPath);
    return ReportResult::NotWritten;
}

}  // namespace tracepeek
