/*
 * Connects the database to the record manager: dictionaries and tables are opened as objects,
 * while transactions and resets are direct engine calls that name no file. Those calls go through
 * callEngine, and their result codes become TableStatus values unchanged. useRecordFiles must run
 * before a session is opened for any of this to take effect.
 */
#include "kernel/data/tables/dictionary/record_files.h"

#include "kernel/data/tables/btrieve/btrieve_table.h"
#include "kernel/data/tables/dictionary/dictionary.h"
#include "platform/os/byte_order.h"

namespace core {
namespace {

namespace op = records::op;

/// For the calls that concern no file.
int callEngine(int operation, std::string* data = nullptr)
{
    // A zeroed position block, as no file is involved. Without data the length is 0, matching the
    // null buffer.
    records::PositionBlock position{};
    std::uint32_t length = data ? data->size() : 0;
    std::array<char, kKeyBufferLength> key{};
    return records::BTRCALL(operation, position, data ? data->data() : nullptr, length, key.data(), kKeyBufferLength,
                            0);
}

}  // namespace

std::unique_ptr<DataDictionary> RecordFiles::openDictionary(std::string_view folder)
{
    return std::make_unique<Dictionary>(folder);
}

std::unique_ptr<DTable> RecordFiles::openTable(const TableRequest& request)
{
    return std::make_unique<BtrieveTable>(request.name, request.flags, request.fileName, request.folder, request.owner);
}

TableStatus RecordFiles::beginTransaction()
{
    // The bias is 0 or the distance between the two begin operations, so the sum is one of them.
    return TableStatus(callEngine(op::kBeginTransaction + transactionBias()));
}

TableStatus RecordFiles::endTransaction()
{
    return TableStatus(callEngine(op::kEndTransaction));
}

TableStatus RecordFiles::abortTransaction()
{
    return TableStatus(callEngine(op::kAbortTransaction));
}

TableStatus RecordFiles::reset()
{
    return TableStatus(callEngine(op::kReset));
}

int RecordFiles::transactionBias()
{
    // Record managers from version 6 on begin concurrent transactions.
    constexpr int kConcurrentBias = op::kBeginConcurrentTransaction - op::kBeginTransaction;
    // The reply holds 16-bit words; those at offsets 0 and 4 are compared.
    constexpr int kVersionReply = 10;
    constexpr int kFirstConcurrentVersion = 6;
    constexpr int kFirstConcurrentWord = 10;
    if (!transactionBias_) {
        std::string reply(kVersionReply, '\0');
        const bool answered = callEngine(op::kVersion, &reply) == records::status::kOk;
        // Older means both words are below their limits: 5 and 9 give bias 0, while 5 and 10, or 6
        // and 0, give the concurrent one.
        const bool older = platform::getLittleEndian(reply, 0, 2) < kFirstConcurrentVersion &&
                           platform::getLittleEndian(reply, 4, 2) < kFirstConcurrentWord;
        // No answer also counts as bias 0, and either result is kept for the life of this object.
        transactionBias_ = answered && !older ? kConcurrentBias : 0;
    }
    return *transactionBias_;
}

void useRecordFiles()
{
    // Static because the database keeps using the pointer after this function returns.
    static RecordFiles manager;
    setRecordManager(&manager);
}

}  // namespace core
