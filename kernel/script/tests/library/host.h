#pragma once

#include "kernel/data/values/system_object.h"

#include <functional>
#include <string>

/// What the test library's `callHost` reaches: the way from a script back into a test.
struct __attribute__((visibility("default"))) Host : core::SystemObject {
    std::function<long(const std::string&)> onCall;
};
