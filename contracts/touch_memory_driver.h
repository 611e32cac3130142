#pragma once

// A driver of a touch-memory reader board. DATA\tm_drv.ini lists the drivers; each exports one function, which hands
// out all the others.

#include "kernel/data/binding/export.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace contracts {

inline constexpr int kTmOk = 0;
inline constexpr int kTmFailed = -1;

/// A bit of TmDriverInfo::features: the board may list the keys that are admitted at its workstation.
inline constexpr std::uint32_t kTmHoldsRegistrations = 1;

struct TmDriverInfo {
    std::string_view boardName;
    std::uint32_t features = 0;
    std::span<const std::string_view> portNames;  ///< in the order of WSetPort's indexes
};

/// "I" is the board's own memory and "E" that of the key in the reader. A transfer takes 1 to 255 bytes; each gives
/// kTmOk or kTmFailed. One caller at a time.
struct TmDriverTable {
    const TmDriverInfo* info;
    void (*WSetPort)(int index);
    int (*GetNumBIOS)(std::span<std::uint8_t, 4> boardNumber);
    int (*GetNumIdE)(std::span<std::uint8_t, 8> keyNumber);
    int (*ReadMemI)(std::span<std::uint8_t> data, std::uint16_t address);
    int (*ReadMemE)(std::span<std::uint8_t> data, std::uint16_t address);
    int (*WriteMemI)(std::span<const std::uint8_t> data, std::uint16_t address);
    int (*WriteMemE)(std::span<const std::uint8_t> data, std::uint16_t address);
    void (*release)();
};

/// The table is the driver's own and the same on every call.
inline constexpr core::Export<const TmDriverTable*()> kTmLoad{"TM_LOAD"};

}  // namespace contracts
