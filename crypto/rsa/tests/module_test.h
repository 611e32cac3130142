/*
 * Finds a plug-in's exported function by its contract and lists a test folder's files, for tests
 * that sign as a user.
 */
#pragma once

#include "kernel/data/binding/binding.h"
#include "platform/os/file_system.h"
#include "tests/support/signing/signing_user.h"

#include <gmock/gmock.h>

namespace sealomega {

/// Calls the real plug-in, bound by name.
class ModuleTest : public testing::Test, protected test::SigningUser {
protected:
    template <class Signature>
    static Signature& entry(core::Export<Signature> contract)
    {
        auto* function = core::getFunction(contracts::kDefaultCryptoModule, contract);
        // A missing export throws with the loader's message, so the test fails with a reason
        // instead of calling through null.
        if (!function)
            throw std::runtime_error(platform::toUtf8(core::getDLLError()));
        return *function;
    }

    [[nodiscard]] test::Texts filesIn(const std::string& subfolder, std::string_view mask = "*") const
    {
        test::Texts names;
        for (const platform::FileInfo& file : platform::listFolder(folder.path(subfolder), mask)) {
            // Left out whatever the mask, so expected lists need not name it.
            if (file.name != "counter.dat")
                names.push_back(file.name);
        }
        return names;
    }
};

}  // namespace sealomega
