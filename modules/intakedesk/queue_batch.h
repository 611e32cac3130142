#pragma once

#include "account/queue_row.h"
#include "kernel/data/taskfile/simple_task.h"

namespace intakedesk {

enum class Destination { ImportList, Preparation };

/// The documents of one import file in the outgoing queue. Destroyed without commit(), it takes them out again, so that
/// importing the file once more doubles nothing.
class QueueBatch {
public:
    explicit QueueBatch(int type) : type_(type) {}
    QueueBatch(const QueueBatch&) = delete;
    QueueBatch& operator=(const QueueBatch&) = delete;
    ~QueueBatch();

    /// Throws ImportError.
    void add(const core::SimpleTask& document, std::string_view comment, Destination destination);

    void commit() { paths_.clear(); }

private:
    void withdraw(const std::string& path) const;

    int type_;
    std::vector<std::string> paths_;
};

}  // namespace intakedesk
