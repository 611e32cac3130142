#pragma once

// The running numbers of new documents, kept in the user's share.ini. A drawn number is reserved until it is settled;
// one that is given back is used again unless another program has drawn from the counter meanwhile.

#include <optional>
#include <string>
#include <string_view>

namespace wxf {

/// Draws the next number. Nothing when share.ini cannot be locked or written.
[[nodiscard]] std::optional<std::string> getSharedValue(std::string_view name);

/// Sets the counter to a number and reserves it.
bool setSharedSpec(std::string_view name, std::string_view number);

enum class Settlement { GiveBack = 0, Commit = 1 };

/// Settles the reservations of the innermost view, or those made outside any view.
void setSharedValue(Settlement settlement);

/// Gives back the reservation of one counter.
void clearSharedValue(std::string_view name);

/// In the share mode, removes the marks left by programs that ended without settling.
void clearShareValue();

/// Makes sure that the numbers drawn so far are never given back, because a saved file holds them.
void keepDrawnNumbers();

/// Sets the counter to the number reserved here; without a reservation, to the fallback, which is then reserved.
void rewindCounter(std::string_view name, int fallback);

/// The reservations of one view. Within it, those of outer views count as another program's, and whatever it has not
/// settled by its end is given back.
class CounterScope {
public:
    CounterScope();
    ~CounterScope();
    CounterScope(const CounterScope&) = delete;
    CounterScope& operator=(const CounterScope&) = delete;
};

}  // namespace wxf
