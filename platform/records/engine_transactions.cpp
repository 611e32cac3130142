#include "platform/records/engine.h"

#include "platform/records/multi_file_commit.h"

#include <sqlite3.h>

namespace records {

int Engine::begin()
{
    if (transaction_)
        return status::kTransactionActive;
    transaction_.emplace();
    return status::kOk;
}

int Engine::end()
{
    if (!transaction_)
        return status::kNoTransaction;
    // The callers take a failed end for the end of the transaction: nothing of it stays behind, even when the heap
    // gave out before the commit began.
    int result = SQLITE_NOMEM;
    try {
        std::vector<Connection*> connections;
        for (const auto& file : transaction_->written)
            connections.push_back(file->connection.get());
        result = commitTogether(connections);
    } catch (...) {
        for (const auto& file : transaction_->written) {
            if (file->connection->inTransaction())
                file->connection->execute("ROLLBACK");
        }
    }
    finishTransaction();
    return statusOf(result);
}

int Engine::abort()
{
    if (!transaction_)
        return status::kNoTransaction;
    int outcome = status::kOk;
    for (const auto& file : transaction_->written) {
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
    for (const auto& file : transaction_->written)
        file->store->nextPosition.reset();
    // SQLite lets go of its locks before the descriptors closed meanwhile may go.
    transaction_->written.clear();
    transaction_->closedMeanwhile.clear();
    transaction_.reset();
}

}  // namespace records
