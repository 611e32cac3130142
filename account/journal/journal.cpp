/*
 * Keeps the exchange journal as a dBASE table in which each record carries an ID derived from the
 * one before and a check value over its own fields. writeProtocol and rewriteProtocol both go
 * through fill, which sets the fields in the record buffer and computes the check value last.
 * Journal::open adds the user lock and starts an empty file with a Created record.
 */
#include "account/journal/journal.h"

#include "account/user.h"
#include "kernel/data/io/share.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"
#include "kernel/script/pseudo_random.h"
#include "platform/os/format_text.h"

namespace account {
namespace {

using namespace journal_column;

const struct {
    std::string_view name;
    core::FieldTypeCode type;
    int width;
} kColumns[] = {
    {kCheck, core::FT_DBF_CHAR, 8}, {kId, core::FT_DBF_CHAR, 4},     {kKind, core::FT_DBF_CHAR, 2},
    {kDate, core::FT_DBF_DATE, 8},  {kTime, core::FT_DBF_DATE, 8},   {kType, core::FT_DBF_CHAR, 3},
    {kFile, core::FT_DBF_CHAR, 12}, {kBankId, core::FT_DBF_CHAR, 8},
};

constexpr int kFirstId = 1;
constexpr std::int16_t kIdLimit = 10000;

// The previous ID seeds the generator, so the same ID is always followed by the same next one: 1
// by 105, and 105 by 1096. Drawing goes on until the number differs, so neighbours are never
// equal.
int idAfter(int previous)
{
    core::zbr_srand(static_cast<std::uint16_t>(previous));
    int id = previous;
    while (id == previous)
        id = core::zbr_random(kIdLimit);
    return id;
}

// An FNV-1a hash whose starting state is mixed with the ID. The arithmetic wraps at 32 bits, and
// eight hexadecimal digits fill the PROTECT field exactly.
std::string checkValue(int id, std::string_view texts)
{
    constexpr std::uint32_t kSeed = 2166136261;
    constexpr std::uint32_t kPrime = 16777619;
    std::uint32_t state = kSeed ^ static_cast<std::uint32_t>(id);
    for (const unsigned char character : texts)
        state = (state ^ character) * kPrime;
    return formatText("%08X", state);
}

/// The numbers of a date field, which has four digits, then two and two.
std::array<int, 3> numbersOf(const core::DField& field)
{
    // The raw text is taken because asString would rearrange it as a date. Padding to the field's
    // size keeps substr within range when the stored text is shorter.
    std::string stored(field.getData().value_or(""));
    stored.resize(field.getSize(), ' ');
    return {core::leadingNumber(stored.substr(0, 4)), core::leadingNumber(stored.substr(4, 2)),
            core::leadingNumber(stored.substr(6, 2))};
}

void setNumbers(core::DField& field, int first, int second, int third)
{
    // A time goes into the same layout as a date: 14:30:05 becomes "00143005".
    field.setData(formatText("%04d%02d%02d", first, second, third));
}

}  // namespace

ProtTable::ProtTable(std::string_view fileName) : DBFTable(core::getShareMode())
{
    // The fields must be defined before createStruct. Without a user path the table stays
    // unopened.
    for (const auto& [name, type, width] : kColumns)
        newField(makeDef(name, type, width));
    if (!getUserPath().empty())
        createStruct("__PROTOCOL__", core::OpenFlags::Usual, fileName, getUserPath());
}

JournalRecord ProtTable::record()
{
    const auto [year, month, day] = numbersOf(field(kDate));
    const auto [hour, minute, second] = numbersOf(field(kTime));
    return {.kind = JournalKind{core::leadingNumber(text(kKind))},
            .type = core::leadingNumber(text(kType)),
            .file = text(kFile),
            .bankId = text(kBankId),
            .date = {day, month, year},
            .time = {hour, minute, second}};
}

bool ProtTable::writeProtocol(const JournalRecord& record)
{
    const bool hasLast = getLast();
    // EndOfTable means an empty journal. With any other status the last ID is unknown, and nothing
    // is written rather than starting again from 1.
    if (!hasLast && status() != core::TableStatus::EndOfTable)
        return false;
    // The ID is read from the last record before fill overwrites the same buffer.
    fill(hasLast ? idAfter(core::leadingNumber(text(kId))) : kFirstId, record);
    return insertRecord();
}

bool ProtTable::rewriteProtocol(const JournalRecord& record)
{
    fill(core::leadingNumber(text(kId)), record);
    return updateRecord();
}

std::string ProtTable::text(std::string_view column)
{
    return core::stripRight(field(column).asString());
}

void ProtTable::fill(int id, const JournalRecord& record)
{
    field(kId) = std::to_string(id);
    field(kKind) = std::to_string(static_cast<int>(record.kind));
    setNumbers(field(kDate), record.date.year(), record.date.month(), record.date.day());
    setNumbers(field(kTime), record.time.Hour(), record.time.Minute(), record.time.Second());
    field(kType) = std::to_string(record.type);
    field(kFile) = record.file;
    field(kBankId) = record.bankId;

    std::string texts;
    // The texts are read back from the fields, so the check covers what is stored after cutting,
    // without trailing blanks. The order of the columns is part of the value.
    for (const std::string_view column : {kId, kKind, kDate, kTime, kType, kFile, kBankId})
        texts += text(column);
    field(kCheck).setData(checkValue(id, texts));
}

std::unique_ptr<Journal> Journal::open()
{
    std::unique_ptr<Journal> journal(new Journal);
    if (!journal->table_.isOpened())
        return nullptr;
    // The lock is declared before the table, so the slot is already held when the records are
    // counted. Without it the journal still opens, but may be empty.
    if (journal->lock_ && journal->table_.getRecNum() == 0)
        journal->table_.writeProtocol({.kind = JournalKind::Created});
    return journal;
}

}  // namespace account
