#include "kernel/data/values/field.h"
#include "kernel/data/values/string_format.h"

#include <cstdlib>

// The input is a width, a field type, a picture up to the first line end, and a value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int width = static_cast<std::int8_t>(data[0]);
    const auto type = static_cast<core::FieldTypeCode>(data[1] % 16);
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string_view picture = text.substr(0, text.find('\n'));
    const std::string_view value = text.substr(std::min(picture.size() + 1, text.size()));

    const std::string formatted = core::sformat(value, picture, width);
    if (width > 0 && std::ssize(formatted) > width)
        std::abort();

    // The value again, as the bytes of a damaged record and as typed text.
    core::setMoneyException([](std::string_view) {});
    core::DField field(type, width);
    field.setData(value);
    (void)field.getFormat(width, picture);
    (void)core::dayInterval(field.asDate(), field.asDate() + width);
    field = value;
    if (field != field.freeCopy())
        std::abort();
    return 0;
}
