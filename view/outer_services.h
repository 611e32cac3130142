#pragma once

// What the engine and its script libraries bind by name in the floors above them.

#include "account/guid.h"
#include "kernel/data/binding/export.h"
#include "platform/os/encoding.h"

#include <string_view>
#include <vector>

namespace core {
class DataContainer;
class DTable;
class QOL_Program;
class SimpleRecord;
}  // namespace core

namespace wxf {

struct WXDialog;
struct WXObject;

// In account::kDocumentsLibrary.

/// Lets the user choose a template and writes its values into the page's record.
inline constexpr core::Export<bool(WXDialog&, WXObject& templates)> kGetShablonSTD{"_getShablonSTD"};

/// Asks for a name and stores the page's values under it.
inline constexpr core::Export<bool(WXDialog&, WXObject& templates)> kSetShablonSTD{"_setShablonSTD"};

inline constexpr core::Export<bool(WXDialog&, WXObject& templates, core::SimpleRecord& key)> kFindShablonSTD{
    "_findShablonSTD"};
inline constexpr core::Export<bool(WXDialog&, WXObject& templates, core::SimpleRecord& record)> kUpdateShablonSTD{
    "_updateShablonSTD"};

/// Runs the script's entry until it gives 0 and appends a line "name=value" for each round.
inline constexpr core::Export<bool(WXObject&, std::string_view entry, core::QOL_Program&, std::vector<WinText>& lines)>
    kMakeWXFList{"_makeWXFList"};

inline constexpr core::Export<bool(WXObject& button)> kWxfFileSelect{"_wxfFileSelect"};

/// `data` may be null.
inline constexpr core::Export<bool(std::string_view formFile, core::DataContainer* data, std::string_view textFile)>
    kGenerateForm{"_GENERATE_FORM"};

inline constexpr core::Export<void(std::string_view fileName)> kSystemViewFile{"_systemViewFile"};

// In getMainModule().

/// True when the viewer was closed with its OK result.
inline constexpr core::Export<bool(std::string_view title, core::DTable& table, bool selectMode)> kShowTable{
    "_SHOW_TABLE"};

/// Runs one menu command.
inline constexpr core::Export<int(std::string_view caption, std::string_view file, std::string_view function,
                                  std::string_view params, std::string_view userMenu)>
    kCallXTM{"_callXTM"};

}  // namespace wxf
