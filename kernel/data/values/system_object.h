#pragma once

#include <cstdint>

namespace core {

/// What a script holds in place of a pointer; 0 stands for none. See kernel/data/binding/handles.h.
using Handle = std::int32_t;

/// The root of the kernel's classes, and of anything else that a script may hold a handle to.
/// A handle belongs to one object: copies and moves do not take it along.
class SystemObject {
public:
    SystemObject() = default;
    SystemObject(const SystemObject&) noexcept {}
    SystemObject& operator=(const SystemObject&) noexcept { return *this; }
    virtual ~SystemObject();

    /// Releases what the object owns, ahead of its destruction.
    virtual void shutDown() {}

    /// Shuts the object down and deletes it. Null is allowed.
    static void destroy(SystemObject* object);

private:
    friend Handle toHandle(const SystemObject* object);

    mutable Handle handle_ = 0;
};

}  // namespace core
