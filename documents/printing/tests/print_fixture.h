#pragma once

#include "documents/printing/exports.h"
#include "kernel/data/values/data_container.h"
#include "platform/os/encoding.h"
#include "platform/printing/pdf_capture.h"
#include "tests/support/pdf/pdf_text.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace docdesk {

/// A quarter of a millimetre, in inches.
inline constexpr double kHair = 0.01;

/// A logged-in user whose print jobs go to a PDF. Texts are UTF-8.
class PrintTest : public testing::Test, protected test::UserFolder {
protected:
    /// The form starts in inches, with margins of one inch.
    std::string writeForm(const std::string& statements) const
    {
        return writeText("DATA/form.zvz", "zovuzovo \"Бланк\" mr 0 pm 1 1 1 1 sf \"Courier New\" 10\n" + statements);
    }

    std::vector<test::PdfPage> printForm(const std::string& statements)
    {
        EXPECT_TRUE(_GENERATE_FORM(writeForm(statements), &values, {}));
        return test::pdfPages(pdf);
    }

    std::vector<test::PdfPage> printText(const std::string& text)
    {
        _systemViewFile(writeText("text.txt", text));
        return test::pdfPages(pdf);
    }

    void setCommands(const std::string& sections) const { writeText(kUser + "printer.ini", sections); }

    static std::string repeated(const std::string& text, int times)
    {
        std::string result;
        while (times-- > 0)
            result += text;
        return result;
    }

    core::DataContainer values;
    const std::string pdf = folder.path("printed.pdf");
    printing::PdfCapture capture{pdf};
};

}  // namespace docdesk
