#pragma once

// Owners for what the token library hands out, for callers in C++: a context and a text release themselves.

#include "crypto/ukt/ukt.h"

#include <memory>
#include <string>
#include <vector>

namespace ukt {

struct ContextRelease {
    void operator()(ZbrContext* context) const
    {
        void* pointer = context;
        I_ZBRFree(&pointer);
    }
};
using Context = std::unique_ptr<ZbrContext, ContextRelease>;

/// Each creates a context, or gives the library's code.
[[nodiscard]] inline int createEContext(Context& context)
{
    EContext* created = nullptr;
    const int code = I_ZBRCreateEContext(&created);
    context.reset(created);
    return code;
}

[[nodiscard]] inline int createDContext(Context& context, const char* encodedFile = nullptr)
{
    DContext* created = nullptr;
    const int code = I_ZBRCreateDContext(&created, encodedFile);
    context.reset(created);
    return code;
}

/// A text that the library handed out through an out-argument.
struct LibraryText {
    LibraryText() = default;
    LibraryText(const LibraryText&) = delete;
    LibraryText& operator=(const LibraryText&) = delete;
    ~LibraryText() { I_ZBRFree(reinterpret_cast<void**>(&text)); }

    char* text = nullptr;
};

/// The names (cp1251) of those of a decryption context's keys that signed, in slot order.
[[nodiscard]] inline std::vector<std::string> signerNames(DContext* context)
{
    int count = 0;
    if (I_ZBRGetSignContextCount(context, &count) != ZBR_OK)
        return {};
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index) {
        LibraryText name;
        if (I_ZBRGetNameFromSignContext(context, &name.text, index) == ZBR_OK && name.text)
            names.emplace_back(name.text);
    }
    return names;
}

}  // namespace ukt
