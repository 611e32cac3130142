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

void Line::serve(Office& office, const HostOptions& options, const std::stop_token& stop)
{
    for (bool first = true; !stop.stop_requested(); first = false) {
        std::string device;
        auto far = serial::SerialPort::openPseudoTerminal(device);
        auto near = far ? serial::SerialPort::open(device) : std::nullopt;
        if (!far || !near || !near->configure({}))
            throw std::runtime_error("no pseudo-terminal: " + serial::SerialPort::openError());

        // The client opens the name, which leads to the line of the next call.
        if (!serial::nameDevice(device, linkName_))
            throw std::runtime_error("cannot name the line " + platform::storedPath(platform::resolvePath(linkName_)));

        try {
            HostOptions call = options;
            // A cut is for the first call only, so that the client's next call goes through.
            if (!first)
                call.cutAfterStep = 0;
            call.stopped = [&] { return stop.stop_requested() || (options.stopped && options.stopped()); };
            if (Host(*far, office, call).serve())
                ++completed_;
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "modembank: %s\n", platform::toUtf8(failure.what()).c_str());
        }
    }
}

}  // namespace modembank
