#pragma once

#include "contracts/certificate_module.h"
#include "kernel/data/binding/binding.h"
#include "platform/certs/tests/support/pki.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace sealalpha {

/// Calls the real plug-in, bound by name, for a user of a fresh installation. The authority of `pki` issues the
/// certificates.
class ModuleTest : public testing::Test, protected test::UserFolder {
protected:
    template <class Signature>
    static Signature& entry(core::Export<Signature> contract)
    {
        auto* function = core::getFunction(contracts::kCertificateModule, contract);
        if (!function)
            throw std::runtime_error(platform::toUtf8(core::getDLLError()));
        return *function;
    }

    /// A stored carrier path of the installation.
    [[nodiscard]] std::string carrier(std::string_view name) const { return folder.path(name) + "/"; }

    /// Compiles the practice installation's report form NAME.stencil into the installation as DATA\NAME.sds.
    void installForm(std::string_view name) const;

    /// A certificate from the authority for the newest key of the carrier, as a file.
    std::string issueFor(const std::string& carrierPath, const WinText& password, std::string_view commonName,
                         const platform::certs::Issue& issue = {});

    test::Pki pki;
};

}  // namespace sealalpha
