#pragma once

// Shows documents and settings through their forms. Views are modal and nest: a script of one may open another.

#include "view/document_hooks.h"

#include <string_view>

namespace wxf {

/// Opens a document through the library that serves its type. With an empty file name, creates one in the folder.
ShowResult createView(int type, std::string_view fileName, std::string_view folder, std::string_view comment,
                      bool exact);

/// The same, by the engine itself: through the type's chain of steps, through its view, or as text.
ShowResult wxfShowTask(int type, std::string_view fileName, std::string_view folder, std::string_view comment,
                       bool exact);

/// Runs a form over the caller's task, which the caller writes itself when getExitWXF says that the user saved.
/// The form's file name is taken as it stands, the script's under DATA\. The form names its own section.
ShowResult viewDialog(core::SimpleTask& task, std::string_view sectionName, std::string_view formFile,
                      std::string_view scriptName);

/// Prints the task through the script data\<printName> and shows the result. False when the script is missing, fails or
/// refuses.
bool printView(std::string_view printName, core::SimpleTask& task);

}  // namespace wxf
