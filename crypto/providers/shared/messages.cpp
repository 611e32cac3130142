#include "crypto/providers/shared/messages.h"

#include "view/messages.h"

#include <utility>

namespace providers {
namespace {

/// The caller of the entry that runs now; each module has its own, for this library is compiled into each.
std::function<void(std::string_view)>& listener()
{
    static std::function<void(std::string_view)> tell;
    return tell;
}

}  // namespace

void report(Attendance attendance, std::string_view text)
{
    if (attendance == Attendance::Interactive)
        wxf::wxfErrorMessage(text);
    else
        tellSilently(text);
}

SilentFailures::SilentFailures(std::function<void(std::string_view)> tell)
    : previous_(std::exchange(listener(), std::move(tell)))
{}

SilentFailures::~SilentFailures()
{
    listener() = std::move(previous_);
}

void tellSilently(std::string_view text)
{
    if (listener())
        listener()(text);
}

}  // namespace providers
