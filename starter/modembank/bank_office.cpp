#include "starter/modembank/bank_office.h"

#include "comm/parcel/vocabulary.h"
#include "kernel/data/values/characters.h"
#include "platform/os/encoding.h"
#include "platform/os/format_text.h"
#include "platform/os/path_resolver.h"
#include "platform/os/stable_hash.h"

#include <cstdio>

namespace modembank {

std::string BankOffice::keep(std::string_view name, int type, std::string_view comment, std::string_view bytes)
{
    // The line carries no GUID: a document that is offered again is known by its name and its bytes.
    const std::string identity = formatText("modem %s %016X", name, platform::stableHash(bytes));
    if (const auto held = bank_.find(identity))
        return held->receiptId;
    return bank_.keep({.guid = identity, .type = type, .length = std::ssize(bytes), .comment = std::string(comment)},
                      bytes);
}

std::optional<Answer> BankOffice::nextAnswer(int after)
{
    namespace item = parcel::item;
    const auto delivery = bank_.nextDelivery(after);
    if (!delivery)
        return std::nullopt;
    const parcel::Header& announcement = delivery->announcement;
    return Answer{.number = delivery->number,
                  .name = announcement.value(item::kFile),
                  .bytes = delivery->bytes,
                  .type = core::leadingNumber(announcement.value(item::kType)),
                  .comment = WIN2DOS(WinText::fromBytes(announcement.value(item::kComment))),
                  .receiptId = announcement.value(item::kReceiptId)};
}

namespace {

/// One call's pseudo-terminal under the line's name. The bank keeps the near end open until the client has opened
/// it too, so that the wait for a call is not taken for a hang-up.
struct Call {
    serial::SerialPort far;
    std::optional<serial::SerialPort> near;
};

Call newCall(const std::string& linkName)
{
    std::string device;
    auto far = serial::SerialPort::openPseudoTerminal(device);
    auto near = far ? serial::SerialPort::open(device) : std::nullopt;
    if (!far || !near || !near->configure({}))
        throw std::runtime_error("no pseudo-terminal: " + serial::SerialPort::openError());

    // The client opens the name, which leads to the line of the next call.
    if (!serial::nameDevice(device, linkName))
        throw std::runtime_error("cannot name the line " + platform::storedPath(platform::resolvePath(linkName)));
    return {std::move(*far), std::move(near)};
}

}  // namespace

void Line::serve(Office& office, const HostOptions& options, const std::stop_token& stop)
{
    std::optional<Call> next = newCall(linkName_);
    for (bool first = true; !stop.stop_requested(); first = false) {
        Call call = std::move(*std::exchange(next, std::nullopt));
        try {
            HostOptions callOptions = options;
            // A cut is for the first call only, so that the client's next call goes through.
            if (!first)
                callOptions.cutAfterStep = 0;
            callOptions.stopped = [&] { return stop.stop_requested() || (options.stopped && options.stopped()); };
            // With the client on this line, the name leads to the next one, so that a call made as soon as this one
            // ends finds the bank waiting; and the client's hang-up ends this call at once.
            callOptions.answered = [&] {
                next = newCall(linkName_);
                call.near.reset();
                if (options.answered)
                    options.answered();
            };
            if (Host(call.far, office, callOptions).serve())
                ++completed_;
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "modembank: %s\n", platform::toUtf8(failure.what()).c_str());
        }
        if (!next && !stop.stop_requested())
            next = newCall(linkName_);
    }
}

}  // namespace modembank
