#pragma once

#include "platform/os/encoding.h"

namespace providers {

inline constexpr platform::DosLiteral kCannotCreateFile = "Ошибка создания файла"_dos;
inline constexpr platform::DosLiteral kPleaseWait = "Подождите немного"_dos;

/// Whether a run shows its messages and asks its questions.
enum class Attendance { Silent, Interactive };

/// Shows an error, unless the run is silent.
void report(Attendance attendance, std::string_view text);

}  // namespace providers
