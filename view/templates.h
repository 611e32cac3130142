#pragma once

// Sets of values that the user keeps under a name and fills in again. An object without parameters stands for the
// current page's own template object. Results are 1 or 0.

#include "kernel/data/binding/export.h"
#include "view/form.h"

namespace wxf {

/// Lets the user choose a template. Null, too, stands for the page's template object.
EXPORTED int getShablonFunc(WXObject* object = nullptr);

/// Stores the current values as a template.
EXPORTED int setShablonFunc(WXObject* object);

/// Fills in the template that matches the key record.
EXPORTED int findShablon(WXObject* object, core::SimpleRecord* key);

/// Replaces the template that matches the record, or adds it.
EXPORTED int updateShablon(WXObject* object, core::SimpleRecord* record);

}  // namespace wxf
