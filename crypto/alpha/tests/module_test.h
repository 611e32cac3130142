#pragma once

#include "crypto/alpha/tests/support/module_user.h"

#include <gmock/gmock.h>

namespace sealalpha {

/// Compiles the practice installation's report form NAME.stencil into the user's installation as DATA\NAME.sds.
void installPracticeForm(const test::UserFolder& user, std::string_view name);

/// Calls the real plug-in, bound by name, for a user of a fresh installation.
class ModuleTest : public testing::Test, protected ModuleUser {
protected:
    void installForm(std::string_view name) const { installPracticeForm(*this, name); }
};

}  // namespace sealalpha
