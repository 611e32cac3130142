#pragma once

#include "shell/controls/button_group.h"

#include <cstdint>

namespace controls {

/// Check boxes whose state is one number: bit i is box i. Bits that have no box are kept as they were set.
class TCheckGroup : public ButtonGroup {
public:
    using ButtonGroup::ButtonGroup;

    /// May come before the items. Does not raise itemClicked.
    void setItemValue(std::int32_t value);
    [[nodiscard]] std::int32_t itemValue() const { return static_cast<std::int32_t>(bits_); }

private:
    QAbstractButton* makeButton() override;
    void showValue() override;
    void takeValue(int index) override;

    std::uint32_t bits_ = 0;
};

}  // namespace controls
