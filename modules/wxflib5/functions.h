#pragma once

// The functions of the view engine's script library, by subject. docs/formats/script-libraries.md lists them.

#include "kernel/script/script_library.h"

namespace wxflib5 {

void addControls(core::ScriptLibrary& library);
void addViewData(core::ScriptLibrary& library);
void addMessageBoxes(core::ScriptLibrary& library);
void addSession(core::ScriptLibrary& library);
void addTemplates(core::ScriptLibrary& library);
void addListFields(core::ScriptLibrary& library);
void addCurrencies(core::ScriptLibrary& library);
void addBridges(core::ScriptLibrary& library);
void addDocumentLists(core::ScriptLibrary& library);

}  // namespace wxflib5
