#pragma once

// What the buttons of the rights editor do to the base's current record. Each tests the logged-in person's right,
// asks what it must and reports the outcome itself.

#include "shell/rights/rights_base.h"

namespace shell {

void addPerson(ZBR_Rights& rights);
void saveRights(ZBR_Rights& rights, account::RightsMask mask);
void deletePerson(ZBR_Rights& rights);

/// An administrator changes the current record's password, anybody else their own.
void changePassword(ZBR_Rights& rights);

}  // namespace shell
