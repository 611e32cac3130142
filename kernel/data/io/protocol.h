#pragma once

#include "platform/os/file.h"

namespace core {

/// A replaceable log sink. This one swallows everything.
class Protocol {
public:
    virtual ~Protocol() = default;

    virtual bool open() { return true; }
    virtual void print(std::string_view /*source*/, std::string_view /*message*/) {}
    virtual void close() {}
};

/// Writes each message as a line "[source]: message". Opening, which the constructor does, empties the file.
class FileProtocol final : public Protocol {
public:
    explicit FileProtocol(std::string_view path);

    bool open() override;
    void print(std::string_view source, std::string_view message) override;
    void close() override { file_.reset(); }

private:
    std::string path_;
    std::optional<platform::File> file_;
};

}  // namespace core
