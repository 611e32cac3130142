#pragma once

#include "documents/printing/engine/print_engine.h"
#include "documents/printing/zovuzovo/form.h"

namespace core {
class DataContainer;
}

namespace docdesk {

/// What a form has chosen to draw with. The next form of the job starts with it.
struct FormPen {
    printing::Font font;
    int nextCharset = printing::Font::kCyrillicCharset;
    double inchesPerUnit = kInchesPerCentimetre;
    int lineWidth = 1;
    bool acMode = false;
};

/// Runs print forms into one running job.
class ZovuZovo {
public:
    struct Result {
        bool completed = true;              ///< False, after a message, when procedures called each other without end.
        std::vector<std::string> ownNames;  ///< The values that the form set for itself.
    };

    explicit ZovuZovo(TPrintObject2& engine) : engine_(engine) {}

    /// Runs the body of table 0 from where the engine's cursor is.
    Result run(const RF_Form& form, const core::DataContainer& values);

    void pageBreak();

private:
    TPrintObject2& engine_;
    FormPen pen_;
};

}  // namespace docdesk
