#include "kernel/data/binding/handles.h"

#include <limits>
#include <mutex>
#include <unordered_map>

namespace core {
namespace {

// Far above the counters and flags that a script might pass by mistake.
constexpr Handle kFirstHandle = 0x01000000;

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<Handle, SystemObject*> objects;
    Handle next = kFirstHandle;
};

HandleTable& table()
{
    // Never destroyed: static objects of any library may still retire their handles while the process exits.
    static auto* const instance = new HandleTable;
    return *instance;
}

}  // namespace

Handle toHandle(const SystemObject* object)
{
    if (!object)
        return 0;

    HandleTable& handles = table();
    const std::lock_guard lock(handles.mutex);
    if (object->handle_ == 0 && handles.next < std::numeric_limits<Handle>::max()) {
        object->handle_ = handles.next++;
        handles.objects.emplace(object->handle_, const_cast<SystemObject*>(object));
    }
    return object->handle_;
}

SystemObject* detail::objectOf(Handle handle)
{
    HandleTable& handles = table();
    const std::lock_guard lock(handles.mutex);
    const auto entry = handles.objects.find(handle);
    return entry == handles.objects.end() ? nullptr : entry->second;
}

void detail::retireHandle(Handle handle)
{
    HandleTable& handles = table();
    const std::lock_guard lock(handles.mutex);
    handles.objects.erase(handle);
}

}  // namespace core
