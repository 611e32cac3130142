#pragma once

#include "platform/os/file.h"

namespace tcplink {

/// rovod.log, begun anew by every run. A log that cannot be written does not hold up the exchange.
class SessionLog {
public:
    explicit SessionLog(std::string_view path) : file_(platform::File::create(path)) {}

    void write(std::string_view message);

private:
    std::optional<platform::File> file_;
};

}  // namespace tcplink
