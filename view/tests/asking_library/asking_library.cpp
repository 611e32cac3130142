// Lets a test's script, and a document type, call back into the test, which answers the engine's questions.

#include "kernel/script/script_library.h"
#include "view/document_hooks.h"
#include "view/messages.h"

EXPORTED int _QOL_REGISTRATION(core::VarTable& table)
{
    core::ScriptLibrary(table).add("ask",
                                   [](const core::VarArgs& parts) { return wxf::wxfAnswerMessage(parts.joined()); });
    return 1;
}

EXPORTED int _addInit(int type, core::SimpleTask&, int, wxf::WXObject&)
{
    return wxf::wxfAnswerMessage("_addInit " + std::to_string(type));
}
CHECK_EXPORT(wxf::kAddInit, _addInit);

EXPORTED int _closeInit(int)
{
    return wxf::wxfAnswerMessage("_closeInit");
}
CHECK_EXPORT(wxf::kCloseInit, _closeInit);
