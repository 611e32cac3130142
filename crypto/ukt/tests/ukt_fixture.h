#pragma once

#include "crypto/ukt/ukt.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

/// Key folders in a temporary folder, and the library's calls in the shape the tests need them.
class UktFixture : public ::testing::Test {
protected:
    /// A key folder of that name, created.
    std::string keyFolder(std::string_view name) const
    {
        folder.write(std::string(name) + "/.keep", "");
        return folder.path(name);
    }

    /// Makes a current key dated 01.01.2026 to 01.01.2027.
    int makeKey(const std::string& keys, const char* name, const char* password) const
    {
        char keyId[65];
        char publicKey[201];
        return I_ZBRMakeKey(keys.c_str(), keys.c_str(), name, password, "01.01.2026", "01.01.2027", "1", keyId,
                            publicKey);
    }

    int sign(const std::string& in, const std::string& out, const std::string& keys, const char* name,
             const char* password) const
    {
        EContext* context = nullptr;
        EXPECT_EQ(I_ZBRCreateEContext(&context), 0);
        const int result =
            I_ZBRMakeSignFile(context, in.c_str(), out.c_str(), keys.c_str(), keys.c_str(), name, password);
        I_ZBRFree(reinterpret_cast<void**>(&context));
        return result;
    }

    static std::string lastError(ZbrContext* context)
    {
        char* text = nullptr;
        I_ZBRGetLastError(context, &text);
        return text ? text : "";
    }

    /// The names that the context reports as signers, in slot order; "-" for a slot that signed nothing.
    static std::vector<std::string> signers(DContext* context)
    {
        std::vector<std::string> names;
        int count = 0;
        if (I_ZBRGetSignContextCount(context, &count) != 0)
            return names;
        for (int index = 0; index < count; ++index) {
            char* name = nullptr;
            EXPECT_EQ(I_ZBRGetNameFromSignContext(context, &name, index), 0);
            names.push_back(name ? name : "-");
            I_ZBRFree(reinterpret_cast<void**>(&name));
        }
        return names;
    }

    TempFolder folder;
};

}  // namespace test
