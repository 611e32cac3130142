#include "platform/records/engine.h"

#include <sqlite3.h>

#include <algorithm>
#include <fmt/format.h>

namespace records {

// All the files that may be written join one SQLite connection, the first as its main database and the others
// attached, so that SQLite commits them together or not at all. A file beyond SQLite's limit of attached databases,
// or one opened once the transaction runs, gets a transaction of its own beside it.
int Engine::begin()
{
    if (transaction_)
        return status::kTransactionActive;
    std::vector<std::shared_ptr<OpenFile>> writable;
    for (const auto& [id, handle] : handles_) {
        if (!handle.readOnly && std::find(writable.begin(), writable.end(), handle.file) == writable.end())
            writable.push_back(handle.file);
    }

    Transaction transaction;
    if (!writable.empty()) {
        int result = SQLITE_OK;
        transaction.connection = Connection::open(writable.front()->realPath, Connection::Mode::ReadWrite, result);
        if (!transaction.connection)
            return statusOf(result);
        const auto attachable =
            static_cast<std::size_t>(1 + sqlite3_limit(transaction.connection->handle(), SQLITE_LIMIT_ATTACHED, -1));
        writable.resize(std::min(writable.size(), attachable));
        for (std::size_t index = 0; index < writable.size(); ++index) {
            const std::string schema = index == 0 ? "main" : fmt::format("f{}", index);
            if (index > 0) {
                auto attach = transaction.connection->prepare(fmt::format("ATTACH DATABASE ?1 AS {}", schema), result);
                if (!attach)
                    return statusOf(result);
                const Use use(*attach);
                use->bindText(1, writable[index]->realPath);
                if ((result = use->step()) != SQLITE_DONE)
                    return statusOf(result);
            }
            transaction.stores.push_back(
                std::make_unique<Store>(*transaction.connection, schema, writable[index]->spec));
        }
        if ((result = transaction.connection->execute("BEGIN")) != SQLITE_OK)
            return statusOf(result);
    }
    for (std::size_t index = 0; index < writable.size(); ++index)
        writable[index]->transactionStore = transaction.stores[index].get();
    transaction.attached = std::move(writable);
    transaction_ = std::move(transaction);
    return status::kOk;
}

int Engine::end()
{
    if (!transaction_)
        return status::kNoTransaction;
    int outcome = status::kOk;
    if (transaction_->connection) {
        if (const int result = transaction_->connection->execute("COMMIT"); result != SQLITE_OK) {
            // The callers take a failed end for the end of the transaction: nothing of it may stay behind.
            abort();
            return statusOf(result);
        }
    }
    for (const auto& file : transaction_->joined) {
        if (const int result = file->connection->execute("COMMIT"); result != SQLITE_OK) {
            file->connection->execute("ROLLBACK");
            outcome = statusOf(result);
        }
    }
    finishTransaction();
    return outcome;
}

int Engine::abort()
{
    if (!transaction_)
        return status::kNoTransaction;
    int outcome = status::kOk;
    if (transaction_->connection && transaction_->connection->inTransaction()) {
        if (const int result = transaction_->connection->execute("ROLLBACK"); result != SQLITE_OK)
            outcome = statusOf(result);
    }
    for (const auto& file : transaction_->joined) {
        if (file->connection->inTransaction()) {
            if (const int result = file->connection->execute("ROLLBACK"); result != SQLITE_OK)
                outcome = statusOf(result);
        }
    }
    finishTransaction();
    return outcome;
}

void Engine::finishTransaction()
{
    for (const auto& file : transaction_->attached)
        file->transactionStore = nullptr;
    for (const auto& file : transaction_->joined) {
        file->joined = false;
        file->store->nextPosition.reset();
    }
    // SQLite lets go of its locks before the descriptors closed meanwhile may go.
    transaction_->stores.clear();
    transaction_->connection.reset();
    transaction_->closedMeanwhile.clear();
    transaction_.reset();
}

}  // namespace records
