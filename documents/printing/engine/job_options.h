#pragma once

#include <QString>
#include <functional>
#include <string>

namespace docdesk {

/// The zoom entries of the preview, in order.
enum class Percentages { P2_Sixty, P3_Seventy, P4_Eighty, P5_Ninety, P6_Full, P7_Twenty1, P8_Fifty1 };

/// How a print job meets the user.
struct JobOptions {
    QString title;         ///< For the printer's queue and the preview's caption.
    std::string textFile;  ///< The document as plain text, which the preview exports.
    bool reportForm = false;

    bool preview = false;
    bool showPrintDialog = true;
    Percentages startPercent = Percentages::P6_Full;

    bool showProgress = true;
    bool showCancelBtn = false;

    std::function<void()> onNewPage;  ///< Before a page is left, the last one too.
    std::function<void()> afterNewPage;
    std::function<void()> onCancel;  ///< May abort the job.
};

}  // namespace docdesk
