#pragma once

#include <cstdint>

namespace account {

/// One right, or several joined with |. The numbers are those of the rights base.
enum class Right : std::uint32_t {
    None = 0,
    Administrator = 1,  ///< includes all the others
    Create = 2,
    Edit = 4,
    Delete = 8,
    View = 16,
    Sign = 32,
    Decode = 64,
    Session = 128,
    Process = 256,
    Print = 512,
    Settings = 1024,
    Copy = 2048,
    Import = 4096,
    Export = 8192,
    DeletePrepared = 16384,  ///< from the preparation and import queues
    DeleteOthers = 32768,    ///< from all other queues
};

using RightsMask = Right;

constexpr Right operator|(Right left, Right right)
{
    return Right{static_cast<std::uint32_t>(left) | static_cast<std::uint32_t>(right)};
}

constexpr bool sharesRight(Right left, Right right)
{
    return (static_cast<std::uint32_t>(left) & static_cast<std::uint32_t>(right)) != 0;
}

}  // namespace account
