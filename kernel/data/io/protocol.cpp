#include "kernel/data/io/protocol.h"

#include "platform/os/format_text.h"

namespace core {

FileProtocol::FileProtocol(std::string_view path) : path_(path)
{
    open();
}

bool FileProtocol::open()
{
    file_ = platform::File::create(path_);
    return file_.has_value();
}

void FileProtocol::print(std::string_view source, std::string_view message)
{
    // A log that cannot be written must not stop the work that it describes.
    if (file_)
        static_cast<void>(file_->write(formatText("[%s]: %s\n", source, message)));
}

}  // namespace core
