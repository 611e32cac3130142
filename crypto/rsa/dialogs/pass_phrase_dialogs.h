#pragma once

#include "crypto/rsa/settings.h"

class QWidget;

namespace sealomega {

// The settings are located().

/// Changes the pass phrase of one signature's key. True when it was changed.
bool showChangePassPhrase(QWidget& parent, const std::string& signature, const Settings& settings);

/// Changes the pass phrases of a whole folder of keys.
void showChangeAllPassPhrases(QWidget& parent, const Settings& settings);

}  // namespace sealomega
