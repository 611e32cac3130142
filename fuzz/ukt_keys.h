#pragma once

// A key folder made once per fuzzing run, whose user signs, encrypts for itself and decodes: keys cannot be kept
// among the seeds.

#include "crypto/ukt/key_files.h"
#include "crypto/ukt/ukt.h"
#include "tests/support/folders.h"

#include <cstdlib>
#include <string>

namespace fuzz {

class UktKeys {
public:
    static constexpr char kName[] = "Fuzz";
    static constexpr char kPassword[] = "pass";

    UktKeys()
    {
        char id[65];
        char key[201];
        folder.write("keys/.keep", "");
        if (I_ZBRMakeKey(keys.c_str(), keys.c_str(), kName, kPassword, "01.01.2026", "01.01.2027", "1", id, key) != 0)
            std::abort();
        publicKeys = folder.read("keys/pubkeys.ukt");
        secretKeys = folder.read("keys/seckeys.ukt");
        const std::string name = kName;
        if (ukt::readUserKey(keys.c_str(), keys.c_str(), &name, kPassword, user) != 0)
            std::abort();
    }

    /// A decoding context that knows the user as a sender; null when that fails.
    DContext* decoding(const char* keyDir = nullptr) const
    {
        DContext* context = nullptr;
        if (I_ZBRCreateDContext(&context, nullptr) != 0)
            std::abort();
        const int added = I_ZBRAddAllPubKeysToDContext(context, keys.c_str(), keys.c_str(), kName, kPassword,
                                                       keyDir ? keyDir : keys.c_str());
        if (added != 0 && !keyDir)
            std::abort();
        return context;
    }

    /// An encryption context for the user alone.
    EContext* encoding() const
    {
        EContext* context = nullptr;
        if (I_ZBRCreateEContext(&context) != 0 ||
            I_ZBRAddToEContext(context, keys.c_str(), keys.c_str(), kName, kPassword, keys.c_str(), kName, 0) != 0)
            std::abort();
        return context;
    }

    /// Asks every query of a context after an operation, as callers do.
    static void query(ZbrContext* context)
    {
        int count = 0;
        if (I_ZBRGetSignContextCount(context, &count) == 0)
            for (int index = 0; index <= count; ++index) {
                char* text = nullptr;
                if (I_ZBRGetNameFromSignContext(context, &text, index) == 0)
                    I_ZBRFree(reinterpret_cast<void**>(&text));
                if (I_ZBRGetKeyIDFromSignContext(context, &text, index) == 0)
                    I_ZBRFree(reinterpret_cast<void**>(&text));
            }
        char* error = nullptr;
        I_ZBRGetLastError(context, &error);
        (void)I_ZBRGetPackFlag(context);
    }

    test::TempFolder folder;
    const std::string keys = folder.path("keys");
    std::string publicKeys;
    std::string secretKeys;
    ukt::UserKey user;
};

}  // namespace fuzz
