#pragma once

// What queuedesk exports beside its screens: coding for other libraries, the key remembered for the run, and access
// to the preparation list. Bind them in kQueueLibrary. Names and passwords are cp866 here, like any std::string;
// queuedesk converts where a crypto module wants otherwise. The coding calls may be made from any thread.

#include "account/queue_bases.h"
#include "contracts/crypto_module.h"

#include <optional>
#include <string>
#include <string_view>

namespace contracts {

inline constexpr char kQueueLibrary[] = "queuedesk.dll";

/// Loads the configured crypto module; false when it cannot.
inline constexpr core::Export<bool()> kLoadCryptoDll{"_LOAD_CRYPTO_DLL"};

/// Signs and encrypts the table's current row, whose file is in the send folder, without the key prompt.
/// True when the row is ready for the bank. A missing right is always shown, other refusals with `showErrors`.
inline constexpr core::Export<bool(core::DTable& docs, std::string_view ident, std::string_view password,
                                   bool showErrors)>
    kCodeSingle{"_CODE_SINGLE"};

enum class CodingResult { Done = 0, NotDone = 1 };

/// `source` is a file of the send folder (coding) or the receive folder (decoding). When it is done, `result` names
/// the new file in the same folder; otherwise it is left alone, but for a coding that failed in the crypto module, when
/// the module said why: then it holds that, in cp866, for the caller to tell.
using FileCodingExport = core::Export<CodingResult(std::string_view ident, std::string_view password,
                                                   std::string_view source, std::string& result)>;
inline constexpr FileCodingExport kMakeSingleCode{"_MAKE_SINGLE_CODE"};
inline constexpr FileCodingExport kMakeSingleDecode{"_MAKE_SINGLE_DECODE"};
/// Decoding that asks nothing about the document, under every module: a file that the bank did not sign is not
/// decoded.
inline constexpr FileCodingExport kMakeSingleDecodeQuietly{"_MAKE_SINGLE_DECODE_QUIETLY"};

/// Codes or decodes the current row of a queue base.
using RowCodingExport =
    core::Export<CodingResult(account::QueueBase base, std::string_view ident, std::string_view password)>;
inline constexpr RowCodingExport kMakeOneCode{"_MAKE_ONE_CODE"};
inline constexpr RowCodingExport kMakeOneDecode{"_MAKE_ONE_DECODE"};

/// The key that the user asked to have remembered until the program ends. It is never written anywhere.
inline constexpr core::Export<std::optional<KeyAnswer>()> kGetSave{"_GET_SAVE"};

/// Nothing forgets the key.
inline constexpr core::Export<void(const std::optional<KeyAnswer>& key)> kSetSave{"_SET_SAVE"};

/// Reads the page of the preparation list again.
inline constexpr core::Export<void()> kRefreshTable{"_REFRESH_TABLE"};

/// Changes the current row of the preparation list; false when it could not be written.
inline constexpr core::Export<bool(int type, std::string_view comment)> kChangeTypeDoc{"_CHANGE_TYPE_DOC"};

/// Row filters over the incoming queue: true for a row that is decoded, and for one that is unread.
using RowFilterExport = core::Export<bool(core::DTable&)>;
inline constexpr RowFilterExport kFilterDecode{"_filterDecode"};
inline constexpr RowFilterExport kMyUnReadSend{"_myUnReadSend"};

}  // namespace contracts
