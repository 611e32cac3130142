#pragma once

#include "platform/zip/zip_archive.h"

#include <functional>
#include <optional>
#include <string>

namespace core {
class DTable;
}

namespace linkdesk {

/// Decrypts and verifies a file of the receive folder without asking anything. Names the plain file that it leaves
/// there when the bank signed it, and nothing otherwise.
using Decoder = std::function<std::optional<std::string>(std::string_view name)>;

/// Unpacks into the receive folder each waiting archive of the auxiliary queue whose companion the bank signed: all
/// of its files or none, also across a stop, which the next call finishes. An archive whose companion has not come
/// yet waits on. The plain companion goes once it has served, or been refused.
void unpackReceivedArchives(core::DTable& auxiliary, const Decoder& decode, const platform::ZipLimits& limits = {});

/// What a start does without the session's key: finishes each archive whose files were extracted before a stop,
/// drops the work folder of one stopped before, which the next session unpacks afresh, and decodes nothing.
void finishReceivedArchives(core::DTable& auxiliary);

}  // namespace linkdesk
