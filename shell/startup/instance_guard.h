#pragma once

#include "platform/os/file.h"

namespace shell {

/// Keeps this workstation from running the program twice under one name for the current installation. It holds a
/// lock on a file, which ends with the process however that ends.
class InstanceGuard {
public:
    explicit InstanceGuard(std::string_view name);

    /// False also when no guard can be made: the program then runs without one.
    [[nodiscard]] bool isTakenByAnother() const { return taken_; }

private:
    std::optional<platform::File> file_;
    bool taken_ = false;
};

}  // namespace shell
