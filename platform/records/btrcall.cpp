/*
 * Packs the arguments of the single entry into a Call, splits a lock bias from the operation and
 * passes the call to the process's one Engine. A mutex lets one call at a time into the engine,
 * and is held across a fork so that no call is halfway through when the process is copied.
 * Exceptions end here as a status.
 */
#include "platform/records/btrcall.h"

#include "platform/records/engine.h"

#include <pthread.h>

#include <mutex>

namespace records {
namespace {

struct Process {
    std::mutex mutex;
    Engine engine;
};

Process* process = nullptr;

void holdForFork()
{
    process->mutex.lock();
}

void releaseAfterFork()
{
    process->mutex.unlock();
}

// A forked process must not touch its parent's connections and descriptors: it starts afresh and lets them be.
void startAfreshAfterFork()
{
    process = new Process;
}

Process& current()
{
    // A static is initialised once even when threads race, so the fork handlers are registered
    // once. The child of a fork swaps the pointer and leaves this flag set.
    static const bool started = [] {
        process = new Process;
        pthread_atfork(holdForFork, releaseAfterFork, startAfreshAfterFork);
        return true;
    }();
    static_cast<void>(started);
    return *process;
}

bool isLockable(int operation)
{
    return (operation >= op::kGetEqual && operation <= op::kGetLast) || operation == op::kGetDirect ||
           operation == op::kGetNextExtended || operation == op::kGetPreviousExtended ||
           (operation >= op::kGetEqual + op::kKeyOnly && operation <= op::kGetLast + op::kKeyOnly);
}

}  // namespace

int BTRCALL(int operation, PositionBlock& position, void* data, std::uint32_t& dataLength, void* key,
            std::uint8_t keyLength, std::int8_t keyNumber)
{
    Call call{.operation = operation,
              .position = &position,
              .data = static_cast<char*>(data),
              .dataLength = &dataLength,
              .key = static_cast<char*>(key),
              .keyLength = key ? keyLength : std::uint8_t{0},
              .keyNumber = keyNumber};
    if (!data)
        dataLength = 0;
    if (operation > bias::kSingleWait && operation < bias::kMultipleNoWait + bias::kSingleWait &&
        operation != op::kBeginConcurrentTransaction) {
        // 305 splits into bias 300 and operation 5; 155 into bias 100 and operation 55, the
        // key-only form.
        call.bias = operation / bias::kSingleWait * bias::kSingleWait;
        call.operation = operation % bias::kSingleWait;
        if (!isLockable(call.operation))
            return status::kInvalidOperation;
    }
    Process& state = current();
    try {
        const std::lock_guard lock(state.mutex);
        return state.engine.call(call);
    } catch (...) {
        return status::kIoError;
    }
}

}  // namespace records
