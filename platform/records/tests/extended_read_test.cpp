/*
 * Drives the extended reads, which take a filter in a byte descriptor and answer with several
 * records a call, over files of 12-byte rows keyed by their amount. descriptor() builds the
 * request, read() sends it and takes the reply apart, and selected() repeats read() until the file
 * ends. An extended read goes on from the current record without looking at that record again, so
 * a test first sets the place with a plain get.
 */
#include "platform/records/tests/record_files.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

namespace records::test {
namespace {

constexpr int kRecordLength = 12;

// The name is padded with spaces, or cut, to eight bytes and the amount follows in four, low byte
// first: 12 bytes, the record length. A string constant in a filter therefore has to carry the
// padding too, as "bravo   " does.
std::string row(std::string_view name, std::int32_t amount)
{
    std::string record(name);
    record.resize(8, ' ');
    return record + littleEndian(amount, 4);
}

// One condition of the filter: the field at `offset`, counted from zero, compared with `constant`,
// whose size is also sent as the field's length. `connector` ties the term to the one that
// follows; the last term has 0.
struct Term {
    int type;
    int offset;
    std::string constant;
    int comparison;
    int connector;
};

/// The descriptor, byte by byte as the tables build it.
std::string descriptor(const std::vector<Term>& terms, int rejectLimit = 4096, int records = 1,
                       std::vector<std::pair<int, int>> fields = {{kRecordLength, 0}})
{
    // Eight bytes come before the terms: the total length, which is added last and counts itself,
    // the signature, the reject limit and the number of terms. Each term takes seven bytes and its
    // constant; then come the records wanted and the fields to return. With one four-byte constant
    // and one field that is 8 + 11 + 4 + 4 = 27 bytes.
    std::string body = "EG" + littleEndian(rejectLimit, 2) + littleEndian(static_cast<int>(terms.size()), 2);
    for (const Term& term : terms)
        body += static_cast<char>(term.type) + littleEndian(static_cast<int>(term.constant.size()), 2) +
                littleEndian(term.offset, 2) + static_cast<char>(term.comparison) + static_cast<char>(term.connector) +
                term.constant;
    body += littleEndian(records, 2) + littleEndian(static_cast<int>(fields.size()), 2);
    for (const auto& [length, offset] : fields)
        body += littleEndian(length, 2) + littleEndian(offset, 2);
    return littleEndian(static_cast<int>(body.size()) + 2, 2) + body;
}

constexpr int kEqual = 1, kGreater = 2, kLess = 3, kAnd = 1, kOr = 2;

class ExtendedReads : public testing::Test {
protected:
    void SetUp() override
    {
        // Key positions count from one and descriptor offsets from zero: position 9 is the amount
        // that the filters find at offset 8. Walks go by amount, whatever the order of insertion.
        ASSERT_EQ(file.create(creationBlock(kRecordLength, {{.position = 9, .length = 4, .type = key_type::kInteger}})),
                  status::kOk);
        ASSERT_EQ(file.open(), status::kOk);
    }

    void fill(const std::vector<std::string>& rows)
    {
        std::string nothing;
        ASSERT_EQ(file.call(op::kBeginTransaction, nothing, 0), status::kOk);
        for (const std::string& record : rows)
            ASSERT_EQ(file.insert(record), status::kOk);
        ASSERT_EQ(file.call(op::kEndTransaction, nothing, 0), status::kOk);
    }

    /// Issues the read; the reply's records, without their headers, go to `found`.
    int read(const std::string& what, std::vector<std::string>& found, int operation = op::kGetNextExtended,
             std::size_t size = 256)
    {
        std::string data = what;
        // The same string carries the request in and the reply out. Zeros fill it up to `size`,
        // which is the room the reply has; a `size` below the descriptor's own would cut the
        // request.
        data.resize(size);
        const int result = file.call(operation, data, 0);
        // A read stopped by the reject limit also has a reply to take apart, perhaps with no
        // records in it. On any other status `found` stays as it was.
        if (result != status::kOk && result != status::kRejectLimit)
            return result;
        const auto word = [&](std::size_t at) {
            return static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8;
        };
        // The reply starts with a two-byte count. Each record has six bytes before it, the first
        // two its length, so a whole row takes 18.
        std::size_t offset = 2;
        for (int index = 0; index < word(0); ++index) {
            const std::size_t length = word(offset);
            found.push_back(data.substr(offset + 6, length));
            offset += 6 + length;
        }
        EXPECT_EQ(offset, data.size());
        return result;
    }

    /// Every record that the descriptor lets through after the first.
    std::vector<std::string> selected(const std::string& what)
    {
        std::vector<std::string> found;
        EXPECT_EQ(file.get(op::kGetFirst), status::kOk);
        int result = status::kOk;
        while ((result = read(what, found)) == status::kOk || result == status::kRejectLimit) {
        }
        EXPECT_EQ(result, status::kEndOfFile);
        return found;
    }

    const ::test::TempFolder folder;
    RecordFile file{folder.path("rows.dat")};
};

TEST_F(ExtendedReads, AndBindsCloserThanOr)
{
    // By amount the rows are -5, 0, 5, 7, 300, 400, and the walk starts behind -5. 5 and 400 pass
    // as bravo above zero, 300 by the last term although its name is alpha; 0 and 7 fail.
    fill({row("first", 0), row("bravo", -5), row("bravo", 5), row("alpha", 7), row("alpha", 300), row("bravo", 400)});
    // amount > 0 and name == "bravo" or amount == 300
    const std::string what = descriptor({{key_type::kInteger, 8, littleEndian(0, 4), kGreater, kAnd},
                                         {key_type::kString, 0, "bravo   ", kEqual, kOr},
                                         {key_type::kInteger, 8, littleEndian(300, 4), kEqual, 0}});
    EXPECT_EQ(selected(what), (std::vector<std::string>{row("bravo", 5), row("alpha", 300), row("bravo", 400)}));

    // amount < 0 or amount > 7 and amount < 400
    const std::string other = descriptor({{key_type::kInteger, 8, littleEndian(0, 4), kLess, kOr},
                                          {key_type::kInteger, 8, littleEndian(7, 4), kGreater, kAnd},
                                          {key_type::kInteger, 8, littleEndian(400, 4), kLess, 0}});
    ASSERT_EQ(file.get(op::kGetFirst), status::kOk);  // on -5, which the read passes by
    EXPECT_EQ(selected(other), (std::vector<std::string>{row("alpha", 300)}));
}

TEST_F(ExtendedReads, GoOnWhereTheRejectLimitStopped)
{
    std::vector<std::string> rows;
    for (int amount = 0; amount < 5000; ++amount)
        rows.push_back(row(amount == 4999 ? "wanted" : "other", amount));
    fill(rows);
    const std::string what = descriptor({{key_type::kString, 0, "wanted  ", kEqual, 0}});

    ASSERT_EQ(file.get(op::kGetFirst), status::kOk);
    std::vector<std::string> found;
    // This read rejects amounts 1 to 4096 and stops there. The next one begins at 4097, rejects
    // 902 more and finds 4999 well within the limit.
    EXPECT_EQ(read(what, found), status::kRejectLimit);
    EXPECT_EQ(file.key.substr(0, 4), littleEndian(4096, 4));  // where it stopped
    EXPECT_EQ(read(what, found), status::kOk);
    EXPECT_EQ(found, (std::vector<std::string>{row("wanted", 4999)}));
    EXPECT_EQ(read(what, found), status::kEndOfFile);

    // Backwards from the wanted record, the read begins before it.
    ASSERT_EQ(file.get(op::kGetLast), status::kOk);
    found.clear();
    // From 4999 it rejects 4998 down to 903, which is 4096 records. Had it looked at 4999 itself,
    // it would have matched at once and answered kOk.
    EXPECT_EQ(read(what, found, op::kGetPreviousExtended), status::kRejectLimit);
}

TEST_F(ExtendedReads, ReplyCarriesSeveralRecordsAndOnlyTheFieldsAsked)
{
    fill({row("a", 1), row("b", 2), row("c", 3), row("d", 4), row("e", 5)});
    const std::string what =
        descriptor({{key_type::kInteger, 8, littleEndian(1, 4), kGreater, 0}}, 4096, 3, {{1, 0}, {4, 8}});
    ASSERT_EQ(file.get(op::kGetFirst), status::kOk);
    std::vector<std::string> found;
    ASSERT_EQ(read(what, found), status::kOk);
    EXPECT_EQ(found,
              (std::vector<std::string>{"b" + littleEndian(2, 4), "c" + littleEndian(3, 4), "d" + littleEndian(4, 4)}));
    // The last record returned, d, is now the current one, so a plain get goes on to e; from there
    // the backward read returns d, c and b.
    ASSERT_EQ(file.get(op::kGetNext), status::kOk);
    EXPECT_EQ(file.record, row("e", 5));
    found.clear();
    ASSERT_EQ(read(what, found, op::kGetPreviousExtended), status::kOk);
    EXPECT_EQ(found.size(), 3U);
    EXPECT_EQ(found.front(), "d" + littleEndian(4, 4));
}

TEST_F(ExtendedReads, AWalkOfManyRecordsACallMeetsEachOnceAndThenTheEnd)
{
    constexpr int kRows = 300;
    constexpr int kTail = 50;
    std::vector<std::string> rows;
    for (int amount = 0; amount < kRows; ++amount)
        rows.push_back(row("r" + std::to_string(amount), amount));
    fill(rows);
    std::string nothing;
    // 100 records do not fit into the smaller buffer: each call answers as many as fit.
    const struct {
        // At 18 bytes a record, 11 fill the buffer of 200 exactly: 2 + 11 * 18 = 200. In 4096
        // bytes all 100 have room.
        int perCall;
        std::size_t buffer;
    } sizes[] = {{1, 4096}, {7, 4096}, {100, 4096}, {100, 200}};
    for (const auto& [perCall, buffer] : sizes) {
        for (const bool forward : {true, false}) {
            for (const bool tailRejected : {false, true}) {
                for (const bool inTransaction : {false, true}) {
                    // The walk begins at one end, and that record is not in it; a filter rejects the other end.
                    std::vector<std::string> expected;
                    // Forwards from 0 this lists 1 to 299, backwards from 299 it lists 298 to 0.
                    // With the tail rejected it is 1 to 249, or 298 to 50: 249 records either way.
                    for (int amount = forward ? 1 : kRows - 2; amount >= 0 && amount < kRows;
                         amount += forward ? 1 : -1) {
                        if (!tailRejected || (forward ? amount < kRows - kTail : amount >= kTail))
                            expected.push_back(rows[static_cast<std::size_t>(amount)]);
                    }
                    const std::vector<Term> filter = {
                        forward ? Term{key_type::kInteger, 8, littleEndian(kRows - kTail, 4), kLess, 0}
                                : Term{key_type::kInteger, 8, littleEndian(kTail - 1, 4), kGreater, 0}};
                    const std::string what = descriptor(tailRejected ? filter : std::vector<Term>{}, 4096, perCall);
                    if (inTransaction) {
                        ASSERT_EQ(file.call(op::kBeginTransaction, nothing), status::kOk);
                    }
                    ASSERT_EQ(file.get(forward ? op::kGetFirst : op::kGetLast), status::kOk);
                    std::vector<std::string> found;
                    int result = status::kOk;
                    // One record a call takes 299 reads and one more for the end, 300 in all. The
                    // bound of 301 calls lets that through and stops a walk that would never end.
                    for (int calls = 0; calls <= kRows && (result == status::kOk || result == status::kRejectLimit);
                         ++calls)
                        result = read(what, found, forward ? op::kGetNextExtended : op::kGetPreviousExtended, buffer);
                    const auto where = testing::Message() << perCall << " a call in " << buffer << " bytes, "
                                                          << (forward ? "forwards" : "backwards")
                                                          << (tailRejected ? ", the tail rejected" : "")
                                                          << (inTransaction ? ", in a transaction" : "");
                    EXPECT_EQ(result, status::kEndOfFile) << where;
                    EXPECT_EQ(found.size(), expected.size()) << where;
                    EXPECT_TRUE(found == expected) << where;
                    if (inTransaction) {
                        ASSERT_EQ(file.call(op::kEndTransaction, nothing), status::kOk);
                    }
                }
            }
        }
    }
}

TEST_F(ExtendedReads, AWalkSeesEveryChangeMadeMeanwhile)
{
    std::vector<std::string> rows;
    for (int amount = 0; amount < 200; ++amount)
        rows.push_back(row(amount % 10 == 0 ? "match" : "other", amount * 10));
    fill(rows);
    const std::string what = descriptor({{key_type::kString, 0, "match   ", kEqual, 0}});
    RecordFile other(folder.path("rows.dat"));
    ASSERT_EQ(other.open(), status::kOk);
    std::string nothing;

    ASSERT_EQ(file.get(op::kGetFirst), status::kOk);
    std::vector<std::string> found;
    for (int step = 0; step < 3; ++step)
        ASSERT_EQ(read(what, found), status::kOk);
    EXPECT_EQ(found.back(), row("match", 300));

    // Another position block adds a record just ahead and deletes the one after it.
    ASSERT_EQ(other.insert(row("match", 305)), status::kOk);
    ASSERT_EQ(other.get(op::kGetEqual, 0, littleEndian(400, 4)), status::kOk);
    ASSERT_EQ(other.remove(), status::kOk);
    for (int step = 0; step < 2; ++step)
        ASSERT_EQ(read(what, found), status::kOk);
    // Inside a transaction, which is then taken back, it deletes one more.
    ASSERT_EQ(file.call(op::kBeginTransaction, nothing), status::kOk);
    ASSERT_EQ(other.get(op::kGetEqual, 0, littleEndian(700, 4)), status::kOk);
    ASSERT_EQ(other.remove(), status::kOk);
    for (int step = 0; step < 2; ++step)
        ASSERT_EQ(read(what, found), status::kOk);
    ASSERT_EQ(file.call(op::kAbortTransaction, nothing), status::kOk);
    for (int step = 0; step < 2; ++step)
        ASSERT_EQ(read(what, found), status::kOk);
    // The first three, left out here, are 100 to 300. 400 is gone for good; 700 was missing when
    // the walk passed it, and the abort comes too late to show it, as the walk already stands on
    // 800.
    EXPECT_EQ(std::vector(found.begin() + 3, found.end()),
              (std::vector<std::string>{row("match", 305), row("match", 500), row("match", 600), row("match", 800),
                                        row("match", 900), row("match", 1000)}));
}

TEST_F(ExtendedReads, MalformedDescriptorsAndShortBuffersAreRefused)
{
    fill({row("a", 1), row("b", 2)});
    const std::string good = descriptor({{key_type::kInteger, 8, littleEndian(0, 4), kGreater, 0}});
    std::string badSignature = good;
    badSignature[2] = 'X';
    const std::string badComparison = descriptor({{key_type::kInteger, 8, littleEndian(0, 4), 9, 0}});
    const std::string noFields = descriptor({{key_type::kInteger, 8, littleEndian(0, 4), kGreater, 0}}, 4096, 1, {});
    ASSERT_EQ(file.get(op::kGetFirst), status::kOk);
    std::vector<std::string> found;
    // good.substr(0, 12) ends inside the term. read() fills it up with zeros, so the length word
    // still says 27 while the comparison, the record count and the field count are all zero.
    for (const std::string& bad : {badSignature, badComparison, noFields, good.substr(0, 12)})
        EXPECT_EQ(read(bad, found), status::kIncorrectDescriptor) << testing::PrintToString(bad);

    // A reply that does not fit leaves the place, so that a larger buffer finds the same record.
    const std::string large = descriptor({{key_type::kInteger, 8, littleEndian(0, 4), kGreater, 0}}, 4096, 1,
                                         {{kRecordLength, 0}, {kRecordLength, 0}, {kRecordLength, 0}});
    // The buffer is the descriptor's own 35 bytes, while the reply would need 2 + 6 + 36 = 44.
    // None of the refused reads has moved from the first record, a, so the next match is still b.
    EXPECT_EQ(read(large, found, op::kGetNextExtended, large.size()), status::kBufferTooShort);
    EXPECT_EQ(read(good, found), status::kOk);
    EXPECT_EQ(found, (std::vector<std::string>{row("b", 2)}));
}

}  // namespace
}  // namespace records::test
