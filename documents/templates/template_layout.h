#pragma once

#include "kernel/data/taskfile/simple_record.h"

#include <span>

namespace wxf {
struct WXDialog;
}

namespace docdesk {

inline constexpr std::string_view kTemplateName = "SH_NAME";
inline constexpr int kLongestTemplateName = 30;

/// What a form's templates object says about its templates; see docs/formats/templates.md.
struct TemplateLayout {
    struct Column {
        std::string name;
        int size = 0;
        std::string title;
    };

    explicit TemplateLayout(std::span<const std::string> parameters);

    /// Puts a template's values into the page's record.
    void fillForm(wxf::WXDialog& page, const core::SimpleRecord& values) const;

    /// Adds the page's values to a record.
    void takeValues(wxf::WXDialog& page, core::SimpleRecord& values) const;

    std::string caption;
    std::string section;
    std::string storePath;
    std::string editForm;
    std::vector<Column> columns;
    std::vector<std::string> lines;  ///< Field references, and "$" with the name of a list.
};

}  // namespace docdesk
