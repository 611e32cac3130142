#pragma once

// The plug-in that protects a TCP/IP session: it supplies the session key and decodes what the bank sends.
// A channel's SEANS_CODE names a record of scplug.ini, whose FILE is the library.

#include "kernel/data/binding/export.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace contracts {

/// Serves one run, on the transport's thread; destroying it releases all it holds. An empty result is a failure.
class ACodeSes {
public:
    virtual ~ACodeSes() = default;

    [[nodiscard]] virtual std::string name() const = 0;
    [[nodiscard]] virtual std::optional<std::string> encode(std::string_view bytes) = 0;
    [[nodiscard]] virtual std::optional<std::string> sessionKey() = 0;
    [[nodiscard]] virtual std::optional<std::string> decode(std::string_view bytes) = 0;
    [[nodiscard]] virtual std::string errorText(int number) const = 0;
};

/// A new coder, or null when none can be made. Called on the thread of the windows, so it may read the settings.
inline constexpr core::Export<std::unique_ptr<ACodeSes>()> kGetPlugin{"_getPlugin"};

}  // namespace contracts
