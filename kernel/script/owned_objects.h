#pragma once

#include <memory>
#include <vector>

namespace core {

/// The objects that scripts make and free themselves. What a script forgets lasts until the process ends.
template <class Object>
class OwnedObjects {
public:
    Object* make() { return objects_.emplace_back(std::make_unique<Object>()).get(); }

    /// Leaves alone an object that was not made here.
    void free(const Object* object)
    {
        std::erase_if(objects_, [object](const auto& owned) { return owned.get() == object; });
    }

private:
    std::vector<std::unique_ptr<Object>> objects_;
};

}  // namespace core
