#pragma once

#include "crypto/alpha/tests/support/module_user.h"
#include "platform/certs/carrier.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace sealalpha {

/// Compiles the practice installation's report form NAME.stencil into the user's installation as DATA\NAME.sds.
void installPracticeForm(const test::UserFolder& user, std::string_view name);

/// While it lives, "a:" is the floppy of the installation, as no variable names another, and the floppy that every
/// installation once shared is `folder`; then both are as they were.
class SharedFloppy {
public:
    explicit SharedFloppy(const std::string& folder)
    {
        if (const char* variable = std::getenv("DESK_FLOPPY_FOLDER"))
            saved_ = variable;
        ::unsetenv("DESK_FLOPPY_FOLDER");
        platform::certs::setCarrierFolders({.sharedFloppy = folder});
    }
    ~SharedFloppy()
    {
        platform::certs::setCarrierFolders({});
        if (saved_)
            ::setenv("DESK_FLOPPY_FOLDER", saved_->c_str(), 1);
    }
    SharedFloppy(const SharedFloppy&) = delete;
    SharedFloppy& operator=(const SharedFloppy&) = delete;

private:
    std::optional<std::string> saved_;
};

/// Calls the real plug-in, bound by name, for a user of a fresh installation.
class ModuleTest : public testing::Test, protected ModuleUser {
protected:
    void installForm(std::string_view name) const { installPracticeForm(*this, name); }
};

}  // namespace sealalpha
