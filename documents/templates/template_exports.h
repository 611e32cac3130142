/*
 * Lets a form choose, store, find and update its templates, and opens their list from a parameter
 * string alone. The key and record arguments also carry values back to the caller.
 */
#pragma once

// See view/outer_services.h and contracts/document_lists.h.

#include "view/outer_services.h"

namespace docdesk {

EXPORTED bool _getShablonSTD(wxf::WXDialog& page, wxf::WXObject& templates);
EXPORTED bool _setShablonSTD(wxf::WXDialog& page, wxf::WXObject& templates);
EXPORTED bool _findShablonSTD(wxf::WXDialog& page, wxf::WXObject& templates, core::SimpleRecord& key);
EXPORTED bool _updateShablonSTD(wxf::WXDialog& page, wxf::WXObject& templates, core::SimpleRecord& record);
EXPORTED bool _editShablonSTD(std::string_view parameters);

}  // namespace docdesk
