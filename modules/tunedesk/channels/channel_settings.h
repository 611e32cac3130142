#pragma once

#include "kernel/data/taskfile/simple_section.h"

#include <map>
#include <string>
#include <vector>

namespace contracts {
struct SeansSetInfo;
}

namespace tunedesk {

/// Working copies of the channels of one transport module.
struct ModuleChannels {
    const contracts::SeansSetInfo* info;
    core::SimpleSection available;  ///< From the module's file.
    core::SimpleSection chosen;     ///< From the user's settings.

    [[nodiscard]] bool mayChooseMore() const;

    /// Shows the module's own form over the channel, which changes only when the user confirms.
    [[nodiscard]] bool editChannel(core::SimpleRecord& channel) const;
};

/// The user's transport modules. Nothing reaches a file before save().
class ChannelSettings {
public:
    ChannelSettings();

    [[nodiscard]] std::vector<std::string> moduleNames() const;

    /// Loads the module when first asked for it. Null when it gives no description of itself.
    [[nodiscard]] ModuleChannels* channelsOf(int moduleIndex);

    [[nodiscard]] bool isDefault(const ModuleChannels& channels) const;
    void makeDefault(const ModuleChannels& channels);

    /// Writes only the modules that were asked for. Shows its failure.
    [[nodiscard]] bool save() const;

private:
    core::SimpleSection modules_;
    std::string defaultId_;
    std::map<std::string_view, ModuleChannels> loaded_;  // By section: two entries may name one module.
};

}  // namespace tunedesk
