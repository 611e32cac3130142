#include "shell/controls/check_group.h"

#include <QCheckBox>

namespace controls {
namespace {

constexpr int kBits = 16;

/// Boxes beyond the sixteenth have none.
std::uint32_t bitOf(int index)
{
    return index < kBits ? 1u << index : 0;
}

}  // namespace

void TCheckGroup::setItemValue(std::int32_t value)
{
    bits_ = static_cast<std::uint32_t>(value);
    showValue();
}

QAbstractButton* TCheckGroup::makeButton()
{
    return new QCheckBox(this);
}

void TCheckGroup::showValue()
{
    for (int i = 0; i < buttons().size(); ++i)
        buttons()[i]->setChecked(bits_ & bitOf(i));
}

void TCheckGroup::takeValue(int index)
{
    bits_ = buttons()[index]->isChecked() ? bits_ | bitOf(index) : bits_ & ~bitOf(index);
}

}  // namespace controls
