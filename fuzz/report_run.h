#pragma once

#include "kernel/report/report_form.h"
#include "tests/support/folders.h"

namespace fuzz {

/// Opens the bytes as a report form and prints a few records of each of its first sections.
inline bool printForm(std::string_view bytes)
{
    constexpr std::size_t kMostSections = 4;
    constexpr int kLongestPage = 100;  // longer ones only add empty lines, and time
    constexpr std::string_view kText = "a few `hidden` words-to break";

    static const test::TempFolder folder;
    core::ReportForm form;
    if (!form.testOpen(folder.write("form.sds", bytes), kText))
        return false;

    core::FormMaker writer;
    static_cast<void>(writer.open([](char) {}));
    auto sections = core::sds::decode(bytes)->sections;
    sections.resize(std::min(sections.size(), kMostSections));
    for (const core::sds::Section& section : sections) {
        core::ReportObject* object = form.getObject(section.number);
        writer.useObject(object);
        if (object->layout().pageLength > kLongestPage)
            writer.setLines(kLongestPage);
        writer.testReport(kText);
        writer.line();
        writer.report();
        writer.flush();
    }
    return writer.close();
}

}  // namespace fuzz
