/*
 * Gives typed access to a queue row in a table's record buffer and keeps the stamp in CODE. The
 * stamp holds a user number for each stage and a check word, scrambled with a key made from
 * SOURCE. Its readers and writers therefore need the right SOURCE in the buffer first, and a
 * change of that name must go through renameSource.
 */
#include "account/queue_row.h"

#include "account/document_types.h"
#include "account/queue_layouts.h"
#include "account/user.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"
#include "platform/os/byte_order.h"

namespace account {
namespace {

constexpr std::size_t kCodeSize = sizeof(CodeWords);
constexpr std::size_t kWordSize = sizeof(CodeWords::value_type);
constexpr std::size_t kCheckWord = 4;

/// XOR with a key that depends on every character of the name and holds no zero, so it also unscrambles.
std::string scrambled(std::string bytes, std::string_view source)
{
    // Both constants and the order of the steps are part of the stored format: with others, the
    // stamps already in the files would not unscramble.
    constexpr std::uint32_t kSeed = 2166136261;
    constexpr std::uint32_t kPrime = 16777619;
    std::uint32_t state = kSeed;
    for (const unsigned char character : source)
        state = (state ^ character) * kPrime;
    for (char& byte : bytes) {
        state = (state ^ state >> 15) * kPrime;
        byte = static_cast<char>(byte ^ (1 + (state >> 16) % 255));
    }
    return bytes;
}

std::int16_t checkWord(const CodeWords& words)
{
    // Bytes count as signed: a word of 200 adds -56 + 0, one of 300 adds 44 + 1.
    int sum = 0;
    for (const std::int16_t word : std::span(words).first(kCheckWord))
        sum += static_cast<std::int8_t>(word) + static_cast<std::int8_t>(word >> 8);
    return static_cast<std::int16_t>(sum);
}

void storeCode(core::DTable& table, const CodeWords& words)
{
    std::string bytes;
    for (const std::int16_t word : words)
        bytes += platform::littleEndian(word, kWordSize);
    table.field(column::kCode).setData(scrambled(bytes, QueueRow(table).source()));
}

}  // namespace

std::string QueueRow::text(std::string_view column) const
{
    const core::DField* field = table_->hasField(column);
    return field ? core::stripRight(field->asString()) : std::string();
}

int QueueRow::number(std::string_view column) const
{
    return core::leadingNumber(text(column));
}

void QueueRow::setText(std::string_view column, std::string_view text) const
{
    table_->field(column) = text;
}

void QueueRow::setNumber(std::string_view column, std::int64_t number) const
{
    setText(column, std::to_string(number));
}

void QueueRow::clear() const
{
    for (const Column& column : queueColumns()) {
        // Columns that this table lacks are passed over, and its fields outside the queue record
        // keep their values.
        if (core::DField* field = table_->hasField(column.name))
            *field = std::string_view();
    }
}

void QueueRow::restart() const
{
    // TYPE must already be set, as the status is derived from it.
    setStatus(getStatusByType(type()));
    for (const std::string_view name : {column::kBankId, column::kDestLength, column::kDest})
        setText(name, {});
}

void QueueRow::renameSource(std::string_view name) const
{
    CodeWords words{};
    // Must come before setSource, since the old name is the key to the stored bytes.
    const CodeState state = getCodeLine(*table_, words);
    setSource(name);
    // A blank stamp stays blank: its zero words, once stored, would read back as Valid. A damaged
    // one keeps its words and so stays damaged.
    if (state != CodeState::Blank)
        storeCode(*table_, words);
}

void makeCodeLine(core::DTable& table, Stage stage)
{
    CodeWords words{};
    // A new document starts from zeros; later stages keep the other stages' numbers.
    if (stage != Stage::Created)
        getCodeLine(table, words);
    words.at(static_cast<std::size_t>(stage)) = getUserNum();
    words[kCheckWord] = checkWord(words);
    storeCode(table, words);
}

CodeState getCodeLine(core::DTable& table, CodeWords& words)
{
    words = {};
    const core::DField* field = table.hasField(column::kCode);
    std::string bytes(field ? field->getData().value_or("") : "");
    // A cleared record buffer holds zeros in place of blanks.
    if (bytes.find_first_not_of(std::string_view(" \0", 2)) == std::string::npos)
        return CodeState::Blank;

    bytes.resize(kCodeSize);
    bytes = scrambled(bytes, QueueRow(table).source());
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::int16_t>(platform::getLittleEndian(bytes, i * kWordSize, kWordSize));
    return words[kCheckWord] == checkWord(words) ? CodeState::Valid : CodeState::Damaged;
}

}  // namespace account
