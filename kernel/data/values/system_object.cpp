/*
 * Retires an object's handle, if it ever got one, on destruction, and shuts objects down before
 * deleting them.
 */
#include "kernel/data/values/system_object.h"

#include "kernel/data/binding/handles.h"

namespace core {

SystemObject::~SystemObject()
{
    if (handle_ != 0)
        detail::retireHandle(handle_);
}

void SystemObject::destroy(SystemObject* object)
{
    if (!object)
        return;
    // Runs while the derived parts still exist; from the base destructor the virtual call would
    // not reach them.
    object->shutDown();
    delete object;
}

}  // namespace core
