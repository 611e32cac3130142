#pragma once

// zbrstate.ini: how each person of each user folder left their windows on this workstation.

#include "kernel/data/taskfile/simple_record.h"

namespace shell {

/// Without the file, what is in memory stays.
void loadLocalConfig();
void saveLocalConfig();

/// Created when absent.
core::SimpleRecord& getLocalConfig(std::string_view window);

}  // namespace shell
