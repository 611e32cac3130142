#pragma once

#include "tests/support/user/user_folder.h"

#include <functional>

namespace test {

/// Only a user with the settings right may save a crypto module's settings, and only while no other workstation
/// edits them. `expectNoSaving` opens the dialog and checks that nothing can be saved; it runs once without the
/// right, quietly, and once while a second process holds the settings lock, which the user is told.
void expectSavingNeedsTheRightAndTheLock(UserFolder& user, const std::function<void()>& expectNoSaving);

}  // namespace test
