/*
 * Turns a '|'-separated queue line into a document, and the document into the header of its
 * parcels.
 */
#include "comm/tcp/outgoing_document.h"

#include "comm/parcel/vocabulary.h"
#include "contracts/transport.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"
#include "platform/os/encoding.h"

namespace tcplink {

OutgoingDocument OutgoingDocument::fromLine(std::string_view line)
{
    // Each call shortens `line`. When no separator is left the field takes the rest, and later
    // fields come out empty.
    const auto takeField = [&line] {
        const std::string field(line.substr(0, line.find('|')));
        line.remove_prefix(std::min(field.size() + 1, line.size()));
        return field;
    };
    // Braces evaluate in order, so fields are cut left to right. The comment is the remainder and
    // may hold '|' itself.
    return {.guid = takeField(),
            .type = takeField(),
            .length = takeField(),
            .fileName = takeField(),
            .comment = core::parseSymbol(core::parseSymbol(line, '\r', ' '), '\n', ' ')};
}

parcel::Header OutgoingDocument::header() const
{
    namespace item = parcel::item;
    return parcel::Header()
        .add(item::kGuid, guid)
        .add(item::kType, type)
        .add(item::kLength, length)
        .add(item::kDest, fileName)
        .add(item::kComment, DOS2WIN(comment).bytes());
}

bool OutgoingDocument::isSilent() const
{
    return core::leadingNumber(type) == contracts::kReadReceiptsType && comment.ends_with('&');
}

}  // namespace tcplink
