#pragma once

#include <functional>
#include <string_view>

namespace core {
class DTable;
}

namespace linkdesk {

/// Decrypts and verifies a file of the receive folder.
using Decoder = std::function<bool(std::string_view name)>;

/// Unpacks into the receive folder each waiting archive of the auxiliary queue whose signed companion decodes.
/// An archive whose companion has not come yet waits on.
void unpackReceivedArchives(core::DTable& auxiliary, const Decoder& decode);

}  // namespace linkdesk
