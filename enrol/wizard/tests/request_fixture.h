#pragma once

// A wizard run that has gathered everything for its request: an organisation with three accounts, two signatures with
// their roles and certificate requests, and the request files in the send folder.

#include "enrol/wizard/data_module.h"
#include "tests/support/user/user_folder.h"

namespace enrolwizard::test {

class FilledRequest : public ::test::UserFolder {
protected:
    FilledRequest();

    /// The path of a request file of the send folder, as the data module holds it.
    static WinText requestPath(std::string_view name);

    Tdm module;
};

}  // namespace enrolwizard::test
