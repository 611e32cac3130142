#pragma once

#include <string>

namespace starter {

/// Puts every registration command in the installation's menus: the four modes of the registration wizard under
/// "Настройки", beside the settings of the keys, and the wizard's letter and the classic request maker's as a group
/// of the documents that "Создать" makes.
void offerRegistration(const std::string& root);

}  // namespace starter
