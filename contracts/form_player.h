#pragma once

// Loading the form player hands the view engine its screen; there is no function to call for that.

#include "kernel/data/binding/export.h"

class QWidget;

namespace contracts {

inline constexpr std::string_view kFormPlayerLibrary = "formdesk.dll";

/// Shows a form file as a modeless window without a document. It goes when it is closed, or with its owner.
/// False when the file is no form.
inline constexpr core::Export<bool(std::string_view fileName, QWidget* owner)> kShowForm{"_ShowForm"};

/// A form designer's property editor, which is no part of this system, is given the form window or a control.
inline constexpr std::string_view kPropertyEditorLibrary = "propedit.DLL";
inline constexpr core::Export<void(QWidget* subject)> kShowProp{"_ShowProp"};

}  // namespace contracts
