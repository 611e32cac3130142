#pragma once

#include "kernel/data/taskfile/simple_task.h"

#include <string>
#include <vector>

namespace tunedesk {

struct Component {
    std::string key;
    std::string section;  ///< Where it is listed once it is installed.
    std::string name;
};

/// The optional components of DATA\cv_info.dat. Reading and writing show their failures.
class Components {
public:
    Components();

    [[nodiscard]] const std::vector<Component>& all() const { return all_; }
    [[nodiscard]] bool isInstalled(const Component& component) const;
    void install(const Component& component);
    void uninstall(const Component& component);

    /// Leaves alone a file that could not be read.
    void save() const;

private:
    core::SimpleTask file_;
    bool read_;
    std::vector<Component> all_;
};

}  // namespace tunedesk
