/*
 * Turns a binary descriptor into a filter and a list of fields to copy from record bytes. parse
 * checks lengths and counts against the bytes at hand and returns nothing at the first mismatch.
 * accepts then runs the terms over one record through holds, and extract appends the chosen fields
 * to the caller's reply. Constants go through appendOrdered once, in parse; holds converts the
 * record's bytes in the same way, so that a byte comparison can decide.
 */
#include "platform/records/extended_read.h"

#include "platform/os/byte_order.h"
#include "platform/records/btrcall.h"
#include "platform/records/key_order.h"

#include <algorithm>
#include <cstring>

namespace records {
namespace {

constexpr std::string_view kSignature = "EG";
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTermHeaderSize = 7;
constexpr int kDefaultRejectLimit = 4096;

// These are the descriptor's own codes. The range check in parse relies on them running from 1 to
// 6 without a gap.
enum Comparison { kEqual = 1, kGreater = 2, kLess = 3, kNotEqual = 4, kGreaterOrEqual = 5, kLessOrEqual = 6 };

/// The bytes of a field; past the end of a short record they are zeros.
std::string_view fieldOf(std::string_view record, std::size_t offset, std::size_t size, std::string& padded)
{
    if (offset + size <= record.size())
        return record.substr(offset, size);
    // The returned view may point into padded, so the caller's string must outlive it. Offset 8
    // and size 4 in a 10-byte record give the last two bytes and two zeros.
    padded.assign(size, '\0');
    if (offset < record.size())
        std::memcpy(padded.data(), record.data() + offset, record.size() - offset);
    return padded;
}

bool compares(int comparison, int order)
{
    switch (comparison) {
    case kEqual:
        return order == 0;
    case kGreater:
        return order > 0;
    case kLess:
        return order < 0;
    case kNotEqual:
        return order != 0;
    case kGreaterOrEqual:
        return order >= 0;
    case kLessOrEqual:
        return order <= 0;
    default:
        return false;
    }
}

}  // namespace

std::optional<ExtendedRead> ExtendedRead::parse(std::string_view descriptor)
{
    if (descriptor.size() < kHeaderSize)
        return std::nullopt;
    const std::size_t total = platform::getLittleEndianWord(descriptor, 0);
    if (total < kHeaderSize || total > descriptor.size() || descriptor.substr(2, 2) != kSignature)
        return std::nullopt;
    // Bytes after the stated length are cut off here, so the bounds checks below cannot take them
    // for terms or fields.
    descriptor = descriptor.substr(0, total);

    ExtendedRead read;
    read.rejectLimit_ = platform::getLittleEndianWord(descriptor, 4);
    if (read.rejectLimit_ == 0)
        read.rejectLimit_ = kDefaultRejectLimit;
    const int termCount = platform::getLittleEndianWord(descriptor, 6);
    std::size_t offset = kHeaderSize;
    for (int number = 0; number < termCount; ++number) {
        if (offset + kTermHeaderSize > descriptor.size())
            return std::nullopt;
        Term term;
        term.type = static_cast<unsigned char>(descriptor[offset]);
        term.size = platform::getLittleEndianWord(descriptor, offset + 1);
        term.offset = platform::getLittleEndianWord(descriptor, offset + 3);
        term.comparison = static_cast<unsigned char>(descriptor[offset + 5]);
        const int connector = static_cast<unsigned char>(descriptor[offset + 6]);
        offset += kTermHeaderSize;
        // The constant follows its 7-byte term header, so its end is checked before it is copied.
        // The connector must be a known code even on the last term, where its value is then
        // replaced.
        if (term.size == 0 || term.offset + term.size > kMaxRecordLength || term.comparison < kEqual ||
            term.comparison > kLessOrEqual || connector > static_cast<int>(Connector::Or) ||
            offset + term.size > descriptor.size())
            return std::nullopt;
        // The last term's connector ends the expression, whatever it says.
        term.connector = number + 1 == termCount ? Connector::Last : static_cast<Connector>(connector);
        // A Last in the middle is refused, because accepts would close the group there just as it
        // does for Or.
        if (term.connector == Connector::Last && number + 1 != termCount)
            return std::nullopt;
        term.raw = std::string(descriptor.substr(offset, term.size));
        appendOrdered(term.type, term.raw, term.ordered);
        offset += term.size;
        read.terms_.push_back(std::move(term));
    }

    if (offset + 4 > descriptor.size())
        return std::nullopt;
    read.wantedRecords_ = platform::getLittleEndianWord(descriptor, offset);
    const int fieldCount = platform::getLittleEndianWord(descriptor, offset + 2);
    offset += 4;
    // One term with a 4-byte constant and one field need 8 + 7 + 4 + 4 + 4 = 27 bytes in all.
    if (read.wantedRecords_ == 0 || fieldCount == 0 || offset + 4 * static_cast<std::size_t>(fieldCount) > total)
        return std::nullopt;
    // Each entry holds the length first, then the offset. Neither is checked against a record
    // length, because extract copes with fields beyond the end.
    for (int number = 0; number < fieldCount; ++number, offset += 4)
        read.fields_.push_back({.offset = platform::getLittleEndianWord(descriptor, offset + 2),
                                .length = platform::getLittleEndianWord(descriptor, offset)});
    return read;
}

bool ExtendedRead::holds(const Term& term, std::string_view record) const
{
    std::string padded;
    const std::string_view bytes = fieldOf(record, term.offset, term.size, padded);
    if (term.type == key_type::kString)
        return compares(term.comparison, std::memcmp(bytes.data(), term.raw.data(), term.size));
    // Integers wider than eight bytes do not fit the 64-bit comparison and take the ordered form
    // below.
    if (term.type == key_type::kInteger && term.size <= sizeof(std::int64_t)) {
        const std::int64_t value = platform::getSignedLittleEndian(bytes);
        const std::int64_t constant = platform::getSignedLittleEndian(term.raw);
        return compares(term.comparison, value < constant ? -1 : value > constant ? 1 : 0);
    }
    // The buffer is a member so that its capacity is reused from record to record. Calls on the
    // same object share it despite being const, so they must not overlap.
    scratch_.clear();
    appendOrdered(term.type, bytes, scratch_);
    const std::size_t common = std::min(scratch_.size(), term.ordered.size());
    int order = std::memcmp(scratch_.data(), term.ordered.data(), common);
    if (order == 0)
        order = scratch_.size() < term.ordered.size() ? -1 : scratch_.size() > term.ordered.size() ? 1 : 0;
    return compares(term.comparison, order);
}

bool ExtendedRead::accepts(std::string_view record) const
{
    bool any = false;
    bool all = true;
    // all collects the current "and" group and any the finished groups. For A or B and C, A closes
    // the first group, then B and C form the second. Once a term fails, the rest of its group is
    // not evaluated.
    for (const Term& term : terms_) {
        all = all && holds(term, record);
        if (term.connector != Connector::And) {
            any = any || all;
            all = true;
        }
    }
    return terms_.empty() || any;
}

void ExtendedRead::extract(std::string_view record, std::string& reply) const
{
    for (const Field& field : fields_) {
        // Unlike in holds, a short record is not padded: a field at 8 of length 4 yields two bytes
        // from a 10-byte record, and one that starts at or past the end yields none.
        if (field.offset < record.size())
            reply.append(record.substr(field.offset, field.length));
    }
}

}  // namespace records
