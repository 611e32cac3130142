#pragma once

#include "platform/os/encoding.h"

#include <functional>
#include <string_view>

namespace providers {

inline constexpr platform::DosLiteral kCannotCreateFile = "Ошибка создания файла"_dos;
inline constexpr platform::DosLiteral kPleaseWait = "Подождите немного"_dos;

/// Whether a run shows its messages and asks its questions.
enum class Attendance { Silent, Interactive };

/// Shows an error; a silent run tells it to its caller instead (tellSilently).
void report(Attendance attendance, std::string_view text);

/// While it lives, what a silent run of the module would have shown goes to the caller's `tellFailure` of this call.
/// Runs belong to the interface thread, one at a time.
class SilentFailures {
public:
    explicit SilentFailures(std::function<void(std::string_view)> tell);
    ~SilentFailures();
    SilentFailures(const SilentFailures&) = delete;
    SilentFailures& operator=(const SilentFailures&) = delete;

private:
    std::function<void(std::string_view)> previous_;
};

/// A failure that a silent run does not show, for whoever called it; nothing when nobody listens.
void tellSilently(std::string_view text);

}  // namespace providers
