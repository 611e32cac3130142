#pragma once

// The outgoing queue as the coding runs of the modules meet it, for a user fixture that is a test::UserFolder:
//
//     class Coding : public testing::Test, protected test::CodingQueue<TokenUser> {};

#include "account/query_table.h"
#include "account/queue_row.h"
#include "platform/os/format_text.h"

#include <string>

namespace test {

template <class User>
class CodingQueue : public User {
public:
    /// Besides the payment order, the registry holds these: a document that the customer accepts in part, and one
    /// that is completed to a PIF.
    static constexpr int kAcceptanceType = 40;
    static constexpr int kPifType = 41;

    CodingQueue()
    {
        User::addType({{"TYPE", "40"}, {"TNAME", "ACCEPT"}, {"STAT", "12"}, {"ACPT", "1"}});
        User::addType({{"TYPE", "41"}, {"TNAME", "FUND"}, {"STAT", "2"}, {"PFLG", "1"}});
    }

    /// A payment order of two payments in the outgoing queue, which stands on its row. Gives the file's name.
    std::string queueOrder() const
    {
        return this->queueDocument(User::kPaymentType, "[PAYMENT]\nSUM = 100\n\n[PAYMENT]\nSUM = 200\n");
    }

    [[nodiscard]] static account::QueueRow row() { return User::queue().row(); }

    /// The file that the outgoing row names.
    [[nodiscard]] std::string sentFile() const { return this->folder.read(User::kSend + row().dest()); }

    /// The fields that a coding run writes, and the file that the row names.
    [[nodiscard]] std::string state() const
    {
        return formatText("%d|%s|%d|%d|%s|", static_cast<int>(row().status()), row().dest(), row().sendNumber(),
                          row().destLength(), row().guid()) +
               sentFile();
    }
};

}  // namespace test
