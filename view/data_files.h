#pragma once

// The installation's files under DATA\. Private to the library.

#include <string>
#include <string_view>

namespace core {
class SimpleTask;
}

namespace wxf {

[[nodiscard]] std::string dataPath(std::string_view name, std::string_view extension = {});

/// A settings file that is read once per process; empty when it is missing.
[[nodiscard]] const core::SimpleTask& dataSettings(std::string_view name);

}  // namespace wxf
