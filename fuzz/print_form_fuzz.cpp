#include "documents/printing/zovuzovo/translator.h"

#include <cstdlib>

// The input is the form, and its second half any file that the form includes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto translation = docdesk::translateForm("FORM", [input](std::string_view name) {
        return std::string(name == "FORM" ? input : input.substr(input.size() / 2));
    });
    if (translation.form) {
        if (!translation.error.empty())
            std::abort();
        static_cast<void>(translation.form->findProc("p"));
    }
    return 0;
}
