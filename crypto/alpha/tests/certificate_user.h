#pragma once

#include "crypto/alpha/tests/module_test.h"

namespace sealalpha {

/// A user with two signatures and a bank, for tests of what signs, decodes and keeps the signatures.
class CertificateUser : public testing::Test, protected SignatureUser {
protected:
    void installForm(std::string_view name) const { installPracticeForm(*this, name); }
};

}  // namespace sealalpha
