#pragma once

#include <functional>

namespace sealomega {

/// Counts fifteen seconds down in a modal window, which closes as soon as a key is in the reader.
void waitForKey(const std::function<bool()>& keyIsThere);

}  // namespace sealomega
