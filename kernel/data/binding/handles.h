#pragma once

// Scripts see the host's objects only as numbers from this one table. An entry dies with its object and its number
// is never given out again, so a stale or invented handle cannot reach memory.

#include "kernel/data/values/system_object.h"

namespace core {

/// 0 for null; otherwise the same number for as long as the object lives.
[[nodiscard]] Handle toHandle(const SystemObject* object);

namespace detail {

SystemObject* objectOf(Handle handle);
void retireHandle(Handle handle);

}  // namespace detail

/// Null when the number is unknown, its object is gone, or the object is not a T.
template <class T>
[[nodiscard]] T* fromHandle(Handle handle)
{
    return dynamic_cast<T*>(detail::objectOf(handle));
}

}  // namespace core
